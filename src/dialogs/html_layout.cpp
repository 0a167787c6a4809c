// LayoutHTML: the two passes over each line, the tags and the pictures.
#include "dialogs/html_layout.h"

#include "dialogs/file_type_icon.h"
#include "dialogs/html_colors.h"
#include "platform/graphics/image_list.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QRegularExpression>

// Returns the first run, in layout order, that belongs to a link and whose box holds Point; words
// and pictures inside a link both count.
QString THTMLLayout::AnchorAt(const QPoint& Point) const
{
    for (const THTMLDrawRun& run : Runs) {
        if (!run.Anchor.isEmpty() && run.Box.contains(Point))
            return run.Anchor;
    }
    return {};
}

namespace {

// The font and the modes a line starts with and the tags change.
struct TRenderState {
    // The font runs are drawn with; the tags change its family, size, bold, italic, underline and
    // strike-out.
    QFont Font;
    QColor Color;
    // Family, size and colour that /FONT restores; only one level is kept, so each FONT tag
    // overwrites what the previous one saved.
    QString SavedFamily;
    qreal SavedSize = 0;
    QColor SavedColor;
    // The colour /A goes back to, since A switches to the link colour.
    QColor AnchorSavedColor;
    QColor Brush;
    QColor SavedBrush;
    bool InAnchor = false;
    bool Sub = false;
    bool Sup = false;
    QString Anchor;
    int Align = 0; // 0 left, 1 right, 2 centre
};

// What the measuring pass finds out about a line.
struct TLineMetrics {
    // Width leaves out a trailing blank, Height is the tallest word or picture, and the two
    // offsets are the largest subscript drop and superscript rise, which the line step adds to
    // Height.
    int Width = 0;
    int Height = 0;
    int SubOffset = 0;
    int SupOffset = 0;
    int Align = 0;
};

// What a tag does to the line.
enum TTagEffect { teContinue, teEndLineAfter };

// Finds Name="value" anywhere in the tag, in any case; only double-quoted values match. For a
// href="x.htm" it gives x.htm, while the word boundary keeps "xhref=" from matching href.
QString AttributeValue(const QString& Tag, const char* Name)
{
    const QRegularExpression pattern(QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"").arg(QLatin1String(Name)),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(Tag);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The height of Text's single-line box; "gh" gives a height covering ascent and descent, used for
// lines without words.
int TextHeight(const QFont& Font, const QString& Text)
{
    return QFontMetrics(Font).size(Qt::TextSingleLine, Text).height();
}

class TLayoutEngine {
public:
    // The saved values start equal to the input's, so /FONT or /A without an opening tag returns
    // to the input font and colour.
    explicit TLayoutEngine(const THTMLLayoutInput& Input) : in_(Input)
    {
        state_.Font = Input.Font;
        state_.Color = Input.FontColor;
        state_.SavedFamily = Input.Font.family();
        state_.SavedSize = Input.Font.pointSizeF();
        state_.SavedColor = Input.FontColor;
        state_.AnchorSavedColor = Input.FontColor;
    }

    // Each line is laid out twice from the same position: measured on a copy of the state, then
    // placed with the real state, so alignment can use the measured width.
    THTMLLayout Run()
    {
        const QString& text = in_.Text;
        const QRect& rect = in_.Rect;
        // Empty text gives no runs, width 0 and the height of one line.
        if (text.isEmpty()) {
            out_.Height = TextHeight(in_.Font, QStringLiteral("gh"));
            return out_;
        }
        int top = rect.top();
        qsizetype pos = 0;
        while (pos < text.size()) {
            // Measuring works on a copy so its tags don't count twice; the placing pass changes
            // state_, which then carries into the next line.
            TRenderState measured = state_;
            TLineMetrics line;
            const qsizetype next = Line(pos, measured, false, rect.left(), top, line);
            const int lineStep = line.Height + line.SubOffset + line.SupOffset;
            // With Clip, layout stops at the first line that would cross the bottom, but the first
            // line is always placed, however tall.
            if (in_.Clip && top + lineStep > rect.bottom() + 1 && top > rect.top())
                break;
            int x = rect.left();
            if (line.Align == 1)
                x = rect.right() + 1 - line.Width;
            else if (line.Align == 2)
                x = rect.left() + (rect.width() - line.Width) / 2;
            Line(pos, state_, true, x, top, line);
            top += lineStep;
            out_.Height += lineStep;
            out_.Width = qMax(out_.Width, line.Width);
            // Stops if a line consumed nothing, so the loop always ends.
            if (next <= pos)
                break;
            pos = next;
        }
        return out_;
    }

private:
    // Lays out one line from Pos, measuring only or placing runs (Place), and returns where the
    // next line starts. When placing, Line holds the measured metrics and is left alone.
    qsizetype Line(qsizetype Pos, TRenderState& State, bool Place, int LineX, int LineTop, TLineMetrics& Line)
    {
        // Tags and words alternate; a word runs up to and including the next blank, or up to the
        // next tag.
        const QString& text = in_.Text;
        const int lineWidth = in_.Rect.width();
        int x = LineX;
        int height = 0, subOffset = 0, supOffset = 0, baselineOffset = 0, blankWidth = 0;
        bool placed = false;
        // The bottom the line's words stand on, known when placing.
        const int bottom = LineTop + Line.SupOffset + Line.Height;
        while (Pos < text.size()) {
            if (text[Pos] == QLatin1Char('<')) {
                const qsizetype close = text.indexOf(QLatin1Char('>'), Pos);
                if (close < 0) {
                    Pos = text.size(); // an unclosed tag ends the text
                    break;
                }
                const QString tag = text.mid(Pos + 1, close - Pos - 1);
                TPicture picture;
                const TTagEffect effect = Tag(tag, State, Place, LineX, LineTop, Line, x, picture);
                // The tag gave a picture when IMG produced an image or a width; other tags leave
                // Picture empty.
                if (!picture.Image.isNull() || picture.Width > 0) {
                    // Wraps before an item that would overflow, unless it is wider than the line
                    // by itself or nothing is on the line yet; so an oversized item still takes a
                    // line of its own. Words follow the same rule below.
                    if (x - LineX + picture.Width > lineWidth && picture.Width < lineWidth && placed)
                        break;
                    if (Place) {
                        THTMLDrawRun run;
                        run.Kind = THTMLDrawRun::rkPicture;
                        // Pictures stand on the line's bottom, lifted by the baseline offset found
                        // so far.
                        run.Box = QRect(x, bottom - picture.Height - baselineOffset, picture.Width, picture.Height);
                        run.Picture = picture.Image;
                        run.Anchor = State.InAnchor ? State.Anchor : QString();
                        out_.Runs << run;
                    }
                    x += picture.Width;
                    height = qMax(height, picture.Height);
                    const int textHeight = TextHeight(State.Font, QStringLiteral("gh"));
                    // For a 32-pixel picture with 16-pixel text, top gives an offset of 16 and
                    // middle 8; later words and pictures on the line are lifted by it.
                    if (picture.Align == QLatin1String("top"))
                        baselineOffset = height - textHeight;
                    else if (picture.Align == QLatin1String("middle"))
                        baselineOffset = (height - textHeight) / 2;
                    placed = true;
                    blankWidth = 0;
                }
                Pos = close + 1;
                // BR, /P and HR end the line only after the tag is consumed, so the next line
                // starts past it.
                if (effect == teEndLineAfter)
                    break;
                continue;
            }
            qsizetype end = text.indexOf(QLatin1Char('<'), Pos);
            const qsizetype blank = text.indexOf(QLatin1Char(' '), Pos);
            if (end < 0)
                end = text.size();
            // For "one two<b>" at position 0 the blank is at 3 and the tag at 7, so the word is
            // "one " with its blank.
            if (blank >= 0 && blank < end)
                end = blank + 1;
            const QString word = text.mid(Pos, end - Pos);
            const QFontMetrics metrics(State.Font);
            const int wordWidth = metrics.horizontalAdvance(word);
            const int wordHeight = metrics.height();
            if (x - LineX + wordWidth > lineWidth && wordWidth < lineWidth && placed)
                break;
            // Sub- and superscripts move by a quarter of the word height; a 16-pixel word moves 4.
            const int offset = wordHeight / 4;
            if (State.Sub)
                subOffset = qMax(subOffset, offset);
            if (State.Sup)
                supOffset = qMax(supOffset, offset);
            height = qMax(height, wordHeight);
            if (Place) {
                THTMLDrawRun run;
                run.Text = word;
                run.Font = State.Font;
                run.Color = State.Color;
                // A subscript moves down, a superscript up, and the baseline offset lifts both.
                const int shift = (State.Sub ? offset : 0) - (State.Sup ? offset : 0) - baselineOffset;
                run.Box = QRect(x, bottom + shift - wordHeight, wordWidth, wordHeight);
                run.Anchor = State.InAnchor ? State.Anchor : QString();
                out_.Runs << run;
                out_.PlainText += word;
            }
            x += wordWidth;
            placed = true;
            // Remembers a trailing blank's width so the measured width leaves it out; a picture
            // resets it.
            blankWidth = word.endsWith(QLatin1Char(' ')) ? metrics.horizontalAdvance(QLatin1Char(' ')) : 0;
            Pos = end;
        }
        if (!Place) {
            // E.g. words "ab " and "cd " at 20 pixels each with a 4-pixel blank give 40 - 4 = 36.
            Line.Width = x - LineX - blankWidth;
            // A line without words or pictures, such as the one between two BR tags, takes the
            // height of "gh" in the current font.
            Line.Height = height > 0 ? height : TextHeight(State.Font, QStringLiteral("gh"));
            Line.SubOffset = subOffset;
            Line.SupOffset = supOffset;
            Line.Align = State.Align;
        }
        return Pos;
    }

    struct TPicture {
        QImage Image;
        int Width = 0;
        int Height = 0;
        QString Align;
    };

    TTagEffect Tag(const QString& Tag, TRenderState& State, bool Place, int LineX, int LineTop,
                   const TLineMetrics& Line, int& X, TPicture& Picture)
    {
        // The name is the text before the first whitespace, upper-cased, so names match in any
        // case; attributes are read from the whole tag text.
        const QString name = Tag.section(QRegularExpression(QStringLiteral("\\s")), 0, 0).toUpper();
        if (name == QLatin1String("A")) {
            State.Font.setUnderline(true);
            State.AnchorSavedColor = State.Color;
            State.Color = in_.URLColor;
            State.InAnchor = true;
            State.Anchor = AttributeValue(Tag, "href");
        } else if (name == QLatin1String("/A")) {
            State.Font.setUnderline(false);
            State.Color = State.AnchorSavedColor;
            State.InAnchor = false;
            State.Anchor.clear();
        } else if (name == QLatin1String("B") || name == QLatin1String("/B")) {
            State.Font.setBold(name == QLatin1String("B"));
        } else if (name == QLatin1String("I") || name == QLatin1String("/I")) {
            State.Font.setItalic(name == QLatin1String("I"));
        } else if (name == QLatin1String("U") || name == QLatin1String("/U")) {
            State.Font.setUnderline(name == QLatin1String("U"));
        } else if (name == QLatin1String("S") || name == QLatin1String("/S")) {
            State.Font.setStrikeOut(name == QLatin1String("S"));
        } else if (name == QLatin1String("SUB") || name == QLatin1String("SUP")) {
            (name == QLatin1String("SUB") ? State.Sub : State.Sup) = true;
        } else if (name == QLatin1String("/SUB") || name == QLatin1String("/SUP")) {
            // Either closing tag ends both sub- and superscript.
            State.Sub = State.Sup = false;
        } else if (name == QLatin1String("BR")) {
            // The CR is added only when placing, so it is counted once.
            if (Place)
                out_.PlainText += QLatin1Char('\r');
            return teEndLineAfter;
        } else if (name == QLatin1String("/P")) {
            return teEndLineAfter;
        } else if (name == QLatin1String("P")) {
            // Right, left and center are checked in that order, so a value holding several ends
            // with the last one found.
            const QString align = AttributeValue(Tag, "align").toLower();
            if (align.contains(QLatin1String("right")))
                State.Align = 1;
            if (align.contains(QLatin1String("left")))
                State.Align = 0;
            if (align.contains(QLatin1String("center")))
                State.Align = 2;
        } else if (name == QLatin1String("HR")) {
            if (Place) {
                THTMLDrawRun rule;
                rule.Kind = THTMLDrawRun::rkRule;
                rule.Color = Qt::black;
                // The rule spans the whole rectangle, one pixel below the measured bottom of the
                // line.
                rule.Box = QRect(in_.Rect.left(), LineTop + Line.SupOffset + Line.Height + 1, in_.Rect.width(), 1);
                out_.Runs << rule;
            }
            return teEndLineAfter;
        } else if (name == QLatin1String("BODY")) {
            // The fill covers the whole rectangle; it is added only when placing and when the
            // colour is valid, after any runs already placed.
            const QColor color = HTMLColor(AttributeValue(Tag, "bgcolor"), in_.Palette);
            if (Place && color.isValid()) {
                State.SavedBrush = State.Brush;
                State.Brush = color;
                THTMLDrawRun fill;
                fill.Kind = THTMLDrawRun::rkFill;
                fill.Color = color;
                fill.Box = in_.Rect;
                out_.Runs << fill;
            }
        } else if (name == QLatin1String("FONT")) {
            State.SavedFamily = State.Font.family();
            State.SavedSize = State.Font.pointSizeF();
            State.SavedColor = State.Color;
            const QString face = AttributeValue(Tag, "face");
            if (!face.isEmpty())
                State.Font.setFamily(face);
            const QColor color = HTMLColor(AttributeValue(Tag, "color"), in_.Palette);
            if (color.isValid())
                State.Color = color;
            const QColor background = HTMLColor(AttributeValue(Tag, "bgcolor"), in_.Palette);
            if (Place && background.isValid()) {
                State.SavedBrush = State.Brush;
                State.Brush = background;
            }
            bool ok = false;
            // Only a positive whole number sets the size, in points.
            const int size = AttributeValue(Tag, "size").toInt(&ok);
            if (ok && size > 0)
                State.Font.setPointSize(size);
        } else if (name == QLatin1String("/FONT")) {
            State.Font.setFamily(State.SavedFamily);
            // pointSizeF is -1 for a pixel-sized font, so the size is restored only when a point
            // size was saved.
            if (State.SavedSize > 0)
                State.Font.setPointSizeF(State.SavedSize);
            State.Color = State.SavedColor;
            if (Place)
                State.Brush = State.SavedBrush;
        } else if (name == QLatin1String("IND")) {
            bool ok = false;
            // The indent counts from the line's start and only moves x forward: at x 30 an indent
            // of 20 leaves x at 30.
            const int indent = AttributeValue(Tag, "x").toInt(&ok);
            if (ok && X < LineX + indent)
                X = LineX + indent;
        } else if (name == QLatin1String("IMG")) {
            Picture = LoadPicture(AttributeValue(Tag, "src"));
            Picture.Align = AttributeValue(Tag, "align").toLower();
        }
        return teContinue;
    }

    TPicture LoadPicture(const QString& Source) const
    {
        TPicture picture;
        auto fromList = [&](const TImageList& List, int Index) {
            if (Index < 0 || Index >= List.Count())
                return;
            picture.Image = List.GetImage(Index);
            picture.Width = List.Width();
            picture.Height = List.Height();
        };
        if (Source.startsWith(QLatin1String("idx:"), Qt::CaseInsensitive)) {
            bool ok = false;
            const int index = Source.mid(4).toInt(&ok);
            // An index outside the list, a non-number or no list leaves the picture empty.
            if (ok && in_.Images)
                fromList(*in_.Images, index);
        } else if (Source.startsWith(QLatin1String("ssys:"), Qt::CaseInsensitive) ||
                   Source.startsWith(QLatin1String("lsys:"), Qt::CaseInsensitive)) {
            // Both prefixes are five characters, so mid(5) gives the number or name either way.
            const bool large = Source[0].toLower() == QLatin1Char('l');
            const QString rest = Source.mid(5);
            bool isNumber = false;
            int index = rest.toInt(&isNumber);
            if (!isNumber)
                index = IconIndexByName(rest, rest.endsWith(QLatin1Char('/')));
            picture.Image = SystemIconImage(index, large);
            picture.Width = picture.Image.width();
            picture.Height = picture.Image.height();
        } else if (Source.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
            const QString path = Source.mid(7);
            // A file that is missing or can't be read leaves the image null and the width 0, so
            // nothing is placed.
            if (QFileInfo(path).isFile() && picture.Image.load(path)) {
                picture.Width = picture.Image.width();
                picture.Height = picture.Image.height();
            }
        }
        return picture;
    }

    const THTMLLayoutInput& in_;
    TRenderState state_;
    THTMLLayout out_;
};

} // namespace

// A fresh engine per call; it keeps a reference to Input, which only has to last for this call.
THTMLLayout LayoutHTML(const THTMLLayoutInput& Input)
{
    return TLayoutEngine(Input).Run();
}
