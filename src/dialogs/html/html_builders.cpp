// The HTML of the page, link, image, font and image-viewer dialogs.
#include "dialogs/html/html_builders.h"

#include "settings/forms/gui_routines.h"

namespace {

// Every template and builder ends its lines with CR LF.
const QString CRLF = QStringLiteral("\r\n");

// %1 is the application title and %2 the date and time, as QuickStartHtml fills them.
const char* const PageHeadTemplate = "<!--   Created with %1       -->\r\n"
                                     "<!--   by Tarnwick Software         -->\r\n"
                                     "<!--     Brewed on %2          -->\r\n"
                                     "<HTML>\r\n"
                                     "<HEAD>\r\n";
const char* const LinkStyle = "<style type=\"text/css\">\r\n"
                              "<!--\r\n"
                              "     A:link {text-decoration: none;}\r\n"
                              "     A:visited {text-decoration: none;}\r\n"
                              "-->\r\n"
                              "</style>\r\n";
// %1 to %4 are the four colours. %5 is the optional BACKGROUND attribute with its own leading
// space, or nothing.
const char* const BodyTemplate = "</HEAD>\r\n<BODY BGCOLOR=\"%1\" TEXT=\"%2\" LINK=\"%3\" VLINK=\"%4\"%5>\r\n"
                                 "\r\n\r\n\r\n\r\n</BODY>\r\n</HTML>";
// %2 and %3 carry their own leading spaces, or are empty, so a bare link reads <a href="x">.
const char* const LinkTemplate = "<a href=\"%1\"%2%3>%4</a>";
const char* const StatusTemplate =
    " onMouseOver=\"window.status='%1'; return true\" onMouseOut=\"window.status=' '\"";
// %4 and %5 are the whole ALT and BORDER attributes; %6 is the align fragment with its leading
// space, or nothing.
const char* const ImageTemplate = "<img src=\"%1\" height=\"%2\" width=\"%3\" %4 %5%6>";
// A picture whose size is not known gets none: a height and width of 0 would hide it.
const char* const UnsizedImageTemplate = "<img src=\"%1\" %2 %3%4>";

// Fills a template whose only place is %1, inside an attribute's quotes; an empty Text gives
// nothing.
QString AttributeFragment(const char* Template, const QString& Text)
{
    return Text.isEmpty() ? QString() : QString::fromLatin1(Template).arg(AttributeText(Text));
}

// Height and Width go in as given; ImageViewHtml escapes its own before calling this.
QString ImageTag(const QString& FileName, const QString& Height, const QString& Width, const QString& AltAttr,
                 const QString& BorderAttr, const QString& Align)
{
    return QString::fromLatin1(ImageTemplate)
        .arg(AttributeText(FileName), Height, Width, AltAttr, BorderAttr, AttributeFragment(" align=\"%1\"", Align));
}

// Only Url is escaped. Target, Status and Text go in as they are, so Text can be a whole tag.
QString Link(const QString& Url, const QString& Target, const QString& Status, const QString& Text)
{
    return QString::fromLatin1(LinkTemplate).arg(AttributeText(Url), Target, Status, Text);
}

} // namespace

const char* const LinkTargetItems[LinkTargetCount] = {
    "Page Default (none)", "Same Frame (TARGET=_self)", "Whole Page (TARGET=_top)",
    "New Browser Window (TARGET=_blank)", "Parent Frame (TARGET=_parent)"};

const QStringList ImageAlignItems = {QStringLiteral("left"),      QStringLiteral("right"),
                                     QStringLiteral("top"),       QStringLiteral("middle"),
                                     QStringLiteral("bottom"),    QStringLiteral("absmiddle"),
                                     QStringLiteral("texttop"),   QStringLiteral("baseline")};

// The title goes in unescaped. A META line, with its CRLF, is written only when its text is given.
QString QuickStartHtml(const TPageHead& Head, const TQuickStartFields& Fields)
{
    QString html = QString::fromLatin1(PageHeadTemplate).arg(Head.AppTitle, DateTimeToStr(Head.Now));
    html += QStringLiteral("<TITLE>%1</TITLE>").arg(Fields.Title) + CRLF;
    if (!Fields.MetaDescription.isEmpty())
        html += AttributeFragment("<META name=\"description\" content=\"%1\">", Fields.MetaDescription) + CRLF;
    if (!Fields.MetaKeywords.isEmpty())
        html += AttributeFragment("<META name=\"keywords\" content=\"%1\">", Fields.MetaKeywords) + CRLF;
    if (Fields.NoLinkUnderline)
        html += QLatin1String(LinkStyle);
    html += QString::fromLatin1(BodyTemplate)
                .arg(ColorToHtml(Fields.Background), ColorToHtml(Fields.Text), ColorToHtml(Fields.Link),
                     ColorToHtml(Fields.VisitedLink), AttributeFragment(" BACKGROUND=\"%1\"", Fields.BgImage));
    return html;
}

// Replaces only double quotes: say "hi" becomes say &quot;hi&quot;.
QString AttributeText(const QString& Text)
{
    QString escaped = Text;
    return escaped.replace(u'"', QStringLiteral("&quot;"));
}

// Backslashes and single quotes get a backslash first, so the status text fits the single-quoted
// script string: it's becomes it\'s. Double quotes are then escaped for the attribute.
QString ScriptStringText(const QString& Text)
{
    QString escaped;
    for (const QChar c : Text) {
        if (c == u'\\' || c == u'\'')
            escaped += u'\\';
        escaped += c;
    }
    return AttributeText(escaped);
}

QString LinkHtml(const TLinkFields& Fields)
{
    // Parallel to LinkTargetItems. Item 0, or an index outside the table, writes no TARGET.
    static const char* const targets[LinkTargetCount] = {"", "_self", "_top", "_blank", "_parent"};
    const bool hasTarget = Fields.Target > 0 && Fields.Target < LinkTargetCount;
    const QString target = hasTarget ? AttributeFragment(" TARGET=\"%1\"", QLatin1String(targets[Fields.Target])) : QString();
    const QString status =
        Fields.ShowStatus ? QString::fromLatin1(StatusTemplate).arg(ScriptStringText(Fields.Status)) : QString();
    QString text;
    // Every line, the last one included, ends with CRLF.
    for (const QString& line : Fields.Lines)
        text += line + CRLF;
    return Link(Fields.Url, target, status, text);
}

QString ImageHtml(const TImageFields& Fields)
{
    // ALT and BORDER are always written, even when empty, as ALT="" and BORDER="".
    const QString alt = QStringLiteral("ALT=\"%1\"").arg(AttributeText(Fields.Alt));
    const QString border = QStringLiteral("BORDER=\"%1\"").arg(AttributeText(Fields.Border));
    // The size is written only when both height and width are above 0.
    const QString tag =
        Fields.Height > 0 && Fields.Width > 0
            ? ImageTag(Fields.FileName, QString::number(Fields.Height), QString::number(Fields.Width), alt, border,
                       Fields.Align)
            : QString::fromLatin1(UnsizedImageTemplate)
                  .arg(AttributeText(Fields.FileName), alt, border, AttributeFragment(" align=\"%1\"", Fields.Align));
    // With a link, the tag is wrapped in an anchor that has no target and no status.
    return Fields.ImageLink.isEmpty() ? tag : Link(Fields.ImageLink, {}, {}, tag);
}

QString FontWizardHtml(const TFontWizardFields& Fields)
{
    const QString face = AttributeFragment(" FACE=\"%1\"", Fields.Face);
    const QString size = AttributeFragment(" SIZE=\"%1\"", Fields.Size);
    const QString color = AttributeFragment(" color=\"%1\"", Fields.Color);
    // Empty text becomes "-" so the tags never enclose nothing. The text itself is not escaped.
    QString html = Fields.Text.isEmpty() ? QStringLiteral("-") : Fields.Text;
    // FONT is innermost, then u, i and b outermost. Bold and Underline with face Arial on x give
    // <b><u><FONT FACE="Arial">x</FONT></u></b>.
    if (!face.isEmpty() || !size.isEmpty() || !color.isEmpty())
        html = QStringLiteral("<FONT%1%2%3>%4</FONT>").arg(face, size, color, html);
    if (Fields.Underline)
        html = QStringLiteral("<u>%1</u>").arg(html);
    if (Fields.Italic)
        html = QStringLiteral("<i>%1</i>").arg(html);
    if (Fields.Bold)
        html = QStringLiteral("<b>%1</b>").arg(html);
    return html;
}

// Unlike ImageHtml, it always writes a size, lowercase alt and a fixed border of 0.
QString ImageViewHtml(const QString& FileName, const QString& Height, const QString& Width, const QString& Alt,
                      const QString& Align)
{
    return ImageTag(FileName, AttributeText(Height), AttributeText(Width),
                    QStringLiteral("alt=\"%1\"").arg(AttributeText(Alt)), QStringLiteral("border=\"0\""), Align);
}
