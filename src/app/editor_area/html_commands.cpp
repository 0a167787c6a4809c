// TEditorArea: the HTML commands: tag pairs around the selection, a div of an alignment,
// colours, the page dialog's image or link, the Font Wizard, and the preview in the browser.
#include "app/editor_area/editor_area.h"

#include "app/editor_area/editor_host.h"
#include "app/local_pane/local_pane.h"
#include "dialogs/html/edit_page_frm.h"
#include "dialogs/html/edit_page_frm2.h"
#include "editor/document/memo_strings.h"
#include "editor/file_object.h"
#include "editor/syntax_memo.h"
#include "highlighter/options/color_dialog.h"
#include "platform/rtl/ansi_codec.h"
#include "platform/rtl/format.h"
#include "platform/ui/screen.h"
#include "routines/file_routines.h"
#include "routines/name_checks.h"
#include "routines/shell_routines.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"
#include "settings/forms/gui_routines.h"

void TEditorArea::InsertEditorText(const QString& Text)
{
    synMemo_->SetSelText(EncodeAnsi(Text).toStdString());
}

QString TEditorArea::EditorSelText()
{
    return DecodeAnsi(QByteArray::fromStdString(synMemo_->GetSelText()));
}

void TEditorArea::InsertAround(const QString& Open, const QString& Close)
{
    // The selection goes between the tags, replaced in one step (one undo takes it all back); the
    // caret ends before the closing tag.
    const bool upper = AppSettings()->HTMLUpperCase;
    const QString selection = EditorSelText();
    const QString closing = ConvertTagCase(Close, upper);
    InsertEditorText(ConvertTagCase(Open, upper) + selection + closing);
    synMemo_->SetSelStart(synMemo_->GetSelStart() - int(EncodeAnsi(closing).size()));
    synMemo_->setFocus();
}

void TEditorArea::actEditBoldExecute(int ImageIndex)
{
    static const std::pair<int, const char*> tags[] = {{56, "b"}, {57, "u"}, {58, "i"}, {59, "br"}, {60, "p"}};
    QString tag;
    for (const auto& [index, word] : tags)
        if (index == ImageIndex)
            tag = QString::fromLatin1(word);
    if (tag.isEmpty())
        return;
    if (tag == QLatin1String("br")) {
        const QString selection = EditorSelText();
        InsertEditorText(selection + ConvertTagCase(QStringLiteral("<br>"), AppSettings()->HTMLUpperCase));
        synMemo_->setFocus();
        return;
    }
    InsertAround(Format(QStringLiteral("<%s>"), {tag}), Format(QStringLiteral("</%s>"), {tag}));
}

void TEditorArea::FontSize11Click(int Tag)
{
    static const char* const aligns[] = {"left", "center", "right"};
    if (Tag < 0 || Tag > 2)
        return;
    InsertAround(Format(QStringLiteral("<div align=\"%s\">"), {QString::fromLatin1(aligns[Tag])}), QStringLiteral("</div>"));
}

void TEditorArea::actEditFontColorExecute(bool FontTag)
{
    TColor colour = clBlack;
    QStringList custom;
    if (!ExecuteColorDialog(&window_, colour, custom))
        return;
    QString text = ColorToHtml(ColorToQColor(colour));
    text = AppSettings()->HTMLUpperCase ? text.toUpper() : text.toLower();
    if (!FontTag) {
        InsertEditorText(text);
        synMemo_->setFocus();
        return;
    }
    InsertAround(Format(QStringLiteral("<FONT COLOR=\"%s\">"), {text}), QStringLiteral("</FONT>"));
}

void TEditorArea::actEditImageExecute(bool Image)
{
    QString html;
    TEditPageFrm::Execute(Image ? 2 : 1, Image ? localPane_.CurrentFolder() : EditorSelText(), html);
    if (!html.isEmpty())
        InsertEditorText(html);
    synMemo_->setFocus();
}

void TEditorArea::actEditFontExecute()
{
    const QString selection = EditorSelText();
    QString html;
    TEditPageFrm2::Execute(0, selection, html);
    if (html.isEmpty())
        return;
    const int target = synMemo_->GetSelStart() + FindTagEnd(html, selection.isEmpty() ? QStringLiteral("-") : selection);
    InsertEditorText(ConvertTagCase(html, AppSettings()->HTMLUpperCase));
    synMemo_->SetSelStart(std::abs(target));
    synMemo_->setFocus();
}

void TEditorArea::actEditPreviewExecute()
{
    TFileObject* document = GetDocument(-1);
    QString preview = document ? document->PreviewFile : QString();
    if (preview.isEmpty())
        preview = MakeTempFileWithExt(QStringLiteral("htm"), QStringLiteral(".html"), true);
    if (document)
        document->PreviewFile = preview;
    tempFiles_.Add(preview);
    Screen().SetCursor(crHourGlass);
    synMemo_->Lines().SaveToFile(preview);
    ShellOpenFile(preview, QString());
    Screen().SetCursor(crDefault);
}
