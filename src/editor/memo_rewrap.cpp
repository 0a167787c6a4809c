// Word wrap: a logical line is stored as one or more records (segments) cut at the wrap width,
// or at 2047 characters when it is longer and not wrapped. A logical line is joined in a buffer of
// its own length, so that a line of any length comes back whole.
#include "editor/custom_syntax_memo.h"

#include "platform/rtl/ansi_codec.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <array>

namespace {

// The width of every byte in the editor's font, and of a blank for TABs.
struct TCharWidths {
    // Pixel advance of each code-page byte, indexed by its unsigned value.
    std::array<int, 256> Widths{};
    int Blank = 0;
};

TCharWidths MeasureChars(const QFont& Font, const TMemoMetrics& Metrics)
{
    TCharWidths widths;
    // A fixed-pitch font is not measured; every byte is one character cell wide.
    if (Metrics.FixedPitch) {
        widths.Widths.fill(Metrics.CharWidth);
        widths.Blank = Metrics.CharWidth;
        return widths;
    }
    const QFontMetrics fm(Font);
    for (int c = 0; c < 256; ++c)
        widths.Widths[std::size_t(c)] = fm.horizontalAdvance(AnsiChar(static_cast<unsigned char>(c)));
    widths.Blank = fm.horizontalAdvance(QLatin1Char(' '));
    return widths;
}

} // namespace

int TCustomSyntaxMemo::WrapWidth() const
{
    // WrapAtColumn character cells when that is set; otherwise the window width less the text's
    // left edge and two scroll-bar widths.
    const int width = WrapAtColumn() != 0
                          ? WrapAtColumn() * Metrics().CharWidth
                          : this->width() - TextLeft() - 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A width of 0 or less falls back to 8 pixels.
    return width <= 0 ? 8 : width;
}

// Null ends mean the first or last record, and both ends are widened to whole logical lines before
// the lines are re-cut.
void TCustomSyntaxMemo::ReWrap(TLineRecord* StartLine, TLineRecord* EndLine)
{
    TTextStore& store = TextStore();
    TLineRecord* line = StartLine ? StartLine : store.FirstLine();
    TLineRecord* endLine = EndLine ? EndLine : store.LastLine();
    if (!line || !endLine)
        return;
    line = line->LogicalFirst();
    endLine = endLine->LogicalLast();
    const TLineRecord* stop = endLine->Next;
    // Highlighting restarts from the first re-cut line when no earlier start is pending.
    if (!store.HighlightFrom())
        store.SetHighlightFrom(line);

    const int wrapWidth = WrapWidth();
    const TCharWidths widths = MeasureChars(font(), Metrics());
    const bool wordWrap = HasOption(smoWordWrap);
    const bool wrapOverride = HasOption(smoWrapOverride);
    // The exempt characters are encoded to the code page once, because the text is compared byte
    // by byte.
    const TCharSet exempt = StrToCharSet(EncodeAnsi(WrapOverride()).toStdString());
    std::string text;
    std::vector<std::uint8_t> tokens;
    std::vector<int> lengths;
    std::vector<int> current;
    TLineRecord* last = nullptr;
    while (line && line != stop) {
        // Join the segments of the logical line.
        text.clear();
        tokens.clear();
        current.clear();
        bool allTokens = true;
        last = line;
        for (TLineRecord* segment = line;; segment = segment->Next) {
            text += segment->Text;
            current.push_back(segment->Length());
            // Tokens that are a guess are not kept: the records they would go into are owed.
            allTokens = allTokens && segment->Tokens && !(segment->Flags & lfTokensOwed);
            if (allTokens)
                tokens.insert(tokens.end(), segment->Tokens.get(), segment->Tokens.get() + segment->Length());
            last = segment;
            if (!segment->Next || !segment->Next->IsContinuation())
                break;
        }
        const std::size_t length = text.size();
        // Only the line's first byte decides the exemption.
        const bool exempted = wrapOverride && exempt[static_cast<unsigned char>(text[0])];
        const bool wrap = wordWrap && !exempted;

        lengths.clear();
        // An unwrapped line shorter than ReWrapLength stays one record; every other line is cut by
        // the loop below.
        if (!wrap && length < std::size_t(ReWrapLength)) {
            lengths.push_back(int(length));
        } else {
            for (std::size_t from = 0; from < length;) {
                std::size_t cut = from;
                int column = 0;
                int width = 0;
                // Characters are taken while they fit the width and the record stays under
                // MaxRecordLength. The first character is always taken (cut > from), so a row is
                // never empty.
                while (cut < length && cut - from < std::size_t(MaxRecordLength)) {
                    const char c = text[cut];
                    int advance = widths.Widths[static_cast<unsigned char>(c)];
                    int next = column + 1;
                    if (c == '\t') {
                        // A TAB is as wide as the blanks up to the next stop; if NextStop(3) is 4,
                        // it takes the width of one blank.
                        next = TabStops.NextStop(column);
                        advance = (next - column) * widths.Blank;
                    } else if (c == LineEndChar) {
                        // The line-end character has no width, so it never forces a break.
                        advance = 0;
                    }
                    if (width + advance > wrapWidth && cut > from)
                        break;
                    width += advance;
                    column = next;
                    ++cut;
                }
                if (cut < length) {
                    // A row cut mid-line moves its cut back to the start of the word it falls in,
                    // but only if that start is after the row start and within MaxRecordLength;
                    // otherwise a long word is cut where it stands.
                    const int wordStart = WordBreak(text.data(), int(cut), int(length), WB_LEFT);
                    if (std::size_t(wordStart) > from && std::size_t(wordStart) - from <= std::size_t(MaxRecordLength))
                        cut = std::size_t(wordStart);
                }
                lengths.push_back(int(cut - from));
                from = cut;
            }
        }
        // The following record is saved before Resegment, because Resegment may replace this
        // line's records.
        TLineRecord* after = last->Next;
        // Records are rebuilt only when the new cut lengths differ from the current ones.
        if (lengths != current)
            last = store.Resegment(line, last, text, allTokens ? tokens.data() : nullptr, lengths);
        line = after;
    }
    // VisibleLines records from the last re-cut one are marked for repaint, since the rows below
    // may have shifted.
    for (int n = 0; last && n < VisibleLines; ++n, last = last->Next)
        last->Flags |= lfRepaint;
    // Keeps the top line inside the text when re-cutting has made it shorter.
    if (TopLine() >= store.LineCount())
        TMemoCore::SetTopLine(store.LineCount() - 1);
}
