// The line renderer: set-up, the rows with their gutter and margin, the text in runs under the
// colour rules, the selection, the show-all-characters overlay, the marks and the guides.
#include "editor/line_renderer.h"

#include "editor/custom_syntax_memo.h"
#include "editor/gutter_glyphs.h"
#include "editor/language/sm_settings.h"

#include "platform/rtl/ansi_codec.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Colours here are COLORREFs, with red in the low byte; Rgb converts them for Qt.
constexpr win::COLORREF Silver = 0xC0C0C0;
constexpr win::COLORREF White = 0xFFFFFF;
// These line flags are cleared once a row is drawn. A later paint with no exposed region then
// skips the line until something flags it again.
constexpr std::uint32_t DrawnFlags = lfRepaint | lfHighlightIncomplete | lfNeedsHighlight;

QColor Rgb(win::COLORREF Colour)
{
    // A COLORREF is laid out as 0x00BBGGRR; 0x0000FF, for example, gives red 255, green 0 and blue
    // 0.
    return QColor(int(Colour & 0xFF), int(Colour >> 8 & 0xFF), int(Colour >> 16 & 0xFF));
}

// The number of the highest set bit of Bits (0-based); -1 when none is set.
int HighestBit(std::uint16_t Bits)
{
    // Each shift while Bits is non-zero adds one. For 0b0100 that is three shifts, giving index 2.
    int index = -1;
    for (int shifts = 0; Bits && shifts < 16; ++shifts, Bits >>= 1)
        ++index;
    return index;
}

QFont GutterQFont(const TGutterFont& Gutter)
{
    QFont font(Gutter.Name);
    // Sizes below 1 are raised to 1, because QFont does not accept a point size of zero or less.
    font.setPointSize(std::max(1, int(Gutter.Size)));
    font.setBold(Gutter.Style & fsBold);
    font.setItalic(Gutter.Style & fsItalic);
    font.setUnderline(Gutter.Style & fsUnderline);
    font.setStrikeOut(Gutter.Style & fsStrikeOut);
    return font;
}

} // namespace

TLineRenderer::TLineRenderer(TCustomSyntaxMemo& Memo) : memo_(Memo) {}


int LogicalLineOf(const TTextStore& Store, const TLineRecord* Line)
{
    int logicalLine = 1;
    for (const TLineRecord* before = Store.FirstLine(); before && before != Line; before = before->Next)
        logicalLine += before->EndsLine() ? 1 : 0;
    return logicalLine;
}

void TLineRenderer::Render(TRenderRequest& Request)
{
    if (!Request.Canvas)
        return;
    SetUp(Request);
    // Printing lays out pages on its own, and the painter is only kept while a render runs.
    if (Request.Printing) {
        RenderPages(Request);
        painter_ = nullptr;
        return;
    }
    TTextStore& store = memo_.TextStore();
    int lineStart = 0;
    // lineStart receives the text offset of the top record.
    TLineRecord* line = store.LineCount() ? store.TopLineRecord(&lineStart) : nullptr;
    // With word wrap, records are segments, so the logical number has to be counted. Without it,
    // each record is a line and TopLine counts from 0.
    int logicalLine = memo_.HasOption(smoWordWrap) ? LogicalLineOf(store, line) : memo_.TopLine() + 1;
    row_ = 0;
    // Rows below the last record are still painted, with a null line, to give them their gutter,
    // margin and background.
    for (int y = Request.Area.top(); y < bottom_; y += lineHeight_, ++row_) {
        RenderRow(line, lineStart, logicalLine, y);
        if (!line)
            continue;
        lineStart += line->Length();
        if (line->EndsLine())
            ++logicalLine;
        line = line->Next;
    }
    painter_ = nullptr;
}

void TLineRenderer::SetUp(const TRenderRequest& Request)
{
    TSM_Settings& settings = memo_.Settings();
    const TMemoMetrics& metrics = memo_.Metrics();
    painter_ = Request.Canvas;
    printing_ = Request.Printing;
    // Printing, a one-page render and a one-line document redraw every row, whatever the line
    // flags say.
    drawAll_ = Request.Printing || Request.OnePage || memo_.TextStore().LineCount() == 1;
    exposed_ = Request.Exposed;
    lineHeight_ = std::max(1, metrics.LineHeight);
    // Both values are at least 1, so the divisions and steps by charWidth_ further on never meet
    // zero.
    charWidth_ = std::max(1, metrics.CharWidth);
    fixedPitch_ = metrics.FixedPitch;
    leftColumn_ = printing_ ? 0 : memo_.LeftColumn();
    transparent_ = false;
    hasBreakpoint_ = false;
    // The fonts may have changed since the last render (printing makes them for the printer).
    rawFonts_.clear();
    options_ = memo_.OptionWord();
    startX_ = Request.Area.left() + memo_.TextLeft();
    right_ = Request.Area.right() + 1;
    bottom_ = Request.Area.bottom() + 1;

    selText_ = settings.DefaultSelTextColor ? win::GetSysColor(win::COLOR_HIGHLIGHTTEXT)
                                            : ColorToRGB(settings.SelTextColor);
    selBack_ = settings.DefaultSelTextBack ? win::GetSysColor(win::COLOR_HIGHLIGHT) : ColorToRGB(settings.SelTextBack);
    // The ends are put in order, so a selection made backwards still gives selStart_ <= selEnd_.
    std::tie(selStart_, selEnd_) = OrderRange(memo_.SelStart(), memo_.SelEnd());
    // Paper shows no selection.
    selectionVisible_ = !printing_ && selStart_ != selEnd_ && (memo_.hasFocus() || !memo_.HideSelection);

    const int gutter = settings.Gutter;
    // The off-screen gutter is only reallocated when the gutter width or the line height changes.
    if (gutter > 0 && (gutterPixmap_.width() != gutter || gutterPixmap_.height() != lineHeight_))
        gutterPixmap_ = QPixmap(gutter, lineHeight_);
    gutterBrush_ = settings.DefaultGutterColor ? win::GetSysColor(win::COLOR_SCROLLBAR) : ColorToRGB(settings.GutterColor);
    const TSM_StyleEffect& plain = settings.GetStyleEffects(0);
    // The default margin colour is the plain style's background, so the margin blends into the
    // text area.
    marginBrush_ = settings.DefaultMarginColor ? StyleBack(plain) : ColorToRGB(settings.MarginColor);
}

void TLineRenderer::RenderRow(TLineRecord* Line, int LineStart, int LogicalLine, int Y)
{
    y_ = Y;
    x_ = startX_;
    line_ = Line;
    TTextStore& store = memo_.TextStore();
    TBreakpointStyle style{};
    // Code breaks are asked first, and a style they return wins over a breakpoint's style.
    hasBreakpoint_ = Line && (store.CodeBreaks().GetBreakpointStyle(LineStart, style) ||
                              store.Breakpoints().GetBreakpointStyle(LineStart, style));
    // Image counts from 1, and 0 means no glyph; DrawGutter subtracts one to get the glyph index.
    breakpointGlyph_ = hasBreakpoint_ ? style.Image : 0;
    breakpointColours_ = {win::COLORREF(style.Color1), win::COLORREF(style.Color2)};

    const QRect rowRect(0, Y, right_, lineHeight_);
    // With no exposed region, the line's own flags decide. With one, the row is redrawn when it
    // intersects that region: a scroll that exposes two rows redraws only those two.
    const bool redraw = drawAll_ || (exposed_.isEmpty() ? Line && (Line->SettledFlags() & (lfRepaint | lfHighlightIncomplete))
                                                        : exposed_.intersects(rowRect));
    const bool rowExposed = exposed_.isEmpty() || exposed_.intersects(rowRect);
    // Rows past the text have no flags, so their gutter and fill are painted whenever they are
    // exposed.
    if (!printing_ && (redraw || (!Line && rowExposed)))
        DrawGutter(Line, LogicalLine, Y);
    const int margin = memo_.Settings().Margin;
    if (!printing_ && margin > 0 && (redraw || !Line)) {
        painter_->fillRect(QRect(startX_ - margin, Y, margin, lineHeight_), Rgb(marginBrush_));
    }
    if (!Line) {
        if (rowExposed)
            DrawNoLine(Y);
        return;
    }
    // A line that is neither flagged nor exposed keeps its pixels, and its flags stay pending.
    if (!redraw)
        return;
    DrawText(*Line, LineStart, Y);
    Line->SettledFlags() &= ~DrawnFlags;
}

void TLineRenderer::DrawGutter(const TLineRecord* Line, int LogicalLine, int Y)
{
    TSM_Settings& settings = memo_.Settings();
    const int gutter = settings.Gutter;
    // Nothing is drawn when the gutter is 0 wide or turned off in the options.
    if (gutter <= 0 || !(options_ & OPT_SHOW_GUTTER))
        return;
    gutterPixmap_.fill(Rgb(gutterBrush_));
    QPainter painter(&gutterPixmap_);
    // The white separator line is drawn only when the gutter is at least 10 pixels wide.
    if (gutter >= 10) {
        painter.setPen(Rgb(White));
        painter.drawLine(gutter - 2, 0, gutter - 2, lineHeight_ - 1);
        Trace(rsGutterSeparator, QRect(gutter - 2, Y, 1, lineHeight_));
    }
    std::uint16_t bookmarks = Line ? Line->Bookmarks : 0;
    if (!(options_ & OPT_WRAP_GLYPH))
        bookmarks &= std::uint16_t(~bmContinuation);
    // Only the highest-numbered bookmark is shown.
    if (bookmarks)
        DrawGutterGlyph(painter, HighestBit(bookmarks), 1, rsGutterGlyph);
    // When a bookmark is also shown, the breakpoint glyph moves to x 5, so both can be seen.
    if (hasBreakpoint_ && breakpointGlyph_ > 0)
        DrawGutterGlyph(painter, breakpointGlyph_ - 1, bookmarks ? 5 : 1, rsGutterGlyph);
    const std::uint16_t marks = Line ? Line->MarkGlyphs : 0;
    if (marks)
        DrawGutterGlyph(painter, std::min(HighestBit(marks), TGutterGlyphs::Count - 1), 17, rsMarkGlyph);
    const bool startsLogicalLine = Line && (!Line->Prev || Line->Prev->EndsLine());
    // The number gives way to any bookmark or mark glyph, and it appears only on the first segment
    // of a logical line.
    if ((options_ & OPT_LINE_NUMBERS) && Line && !bookmarks && !marks && startsLogicalLine) {
        const QString number = QString::number(LogicalLine % 10000000);
        const TGutterFont& font = settings.GutterFont();
        painter.setFont(GutterQFont(font));
        painter.setPen(Rgb(ColorToRGB(font.Color)));
        // The text is lowered by half of what the row's height has above 8: a 16-pixel row puts it
        // at 4.
        const int top = lineHeight_ > 8 ? (lineHeight_ - 8) / 2 : 0;
        painter.drawText(QRect(2, top, gutter, lineHeight_), Qt::AlignLeft | Qt::AlignTop, number);
        if (Spy) {
            TRenderTrace trace = NewTrace(rsLineNumber, QRect(2, Y + top, gutter, lineHeight_));
            trace.Text = number.toStdString();
            Spy(trace);
        }
    }
    painter.end();
    // The row's gutter is built off-screen and then copied onto the canvas in one piece.
    painter_->drawPixmap(0, Y, gutterPixmap_);
}

// The picture is centred in the row; pixels of its bottom-left pixel's colour stay as they were.
void TLineRenderer::DrawGutterGlyph(QPainter& Painter, int Index, int X, TRenderStep Step)
{
    if (Index < 0 || Index >= TGutterGlyphs::Count)
        return;
    const QPixmap& glyph = GutterGlyphs().Glyph(Index);
    // A glyph taller than the row is drawn from the top and cut off at the bottom.
    const int top = glyph.height() < lineHeight_ ? (lineHeight_ - glyph.height()) / 2 : 0;
    Painter.drawPixmap(X, top, glyph);
    Trace(Step, QRect(X, y_ + top, glyph.width(), glyph.height()), {0, 0}, Index);
}

void TLineRenderer::DrawNoLine(int Y)
{
    const win::COLORREF back = StyleBack(memo_.Settings().GetStyleEffects(0));
    const QRect rest(x_, Y, std::max(0, right_ - x_), lineHeight_);
    painter_->fillRect(rest, Rgb(back));
    Trace(rsFill, rest, {0, back});
    DrawGuides(Y);
}

void TLineRenderer::DrawText(const TLineRecord& Line, int LineStart, int Y)
{
    layout_.Expand(&Line, LineStart, selStart_, selEnd_, memo_.TabStops);
    const int length = layout_.Length();
    const char last = length > 0 ? layout_.Text()[length - 1] : '\0';
    // The row gets one blank cell past the text unless the text ends in the line-end character or
    // a space. For "ab" with no line end, length is 2 and endColumn is 3.
    const int endColumn = last == LineEndChar || last == ' ' ? length : length + 1;

    // A handler that sets Handled takes the row over: no runs, glyphs, marks or guides are drawn
    // after it.
    if (memo_.OnDrawLine) {
        TLineDrawData data;
        data.Text = layout_.Text();
        data.Canvas = painter_;
        data.Rect = QRect(startX_, Y, right_ - startX_, lineHeight_);
        data.LineStart = LineStart;
        data.LeftColumn = leftColumn_;
        data.EndColumn = endColumn;
        memo_.OnDrawLine(&memo_, &data);
        if (data.Handled)
            return;
    }

    if (!selectionVisible_) {
        // Text is drawn only when more than the final blank cell lies right of the left column;
        // otherwise the row gets only its fill.
        if (leftColumn_ < endColumn - 1)
            DrawRun(leftColumn_, endColumn - leftColumn_, false);
        // A count of 0 fills from x_ to the right edge of the row.
        DrawRun(0, 0, false);
    } else {
        const int selFrom = std::clamp(layout_.SelStartColumn(), 0, endColumn);
        const int selTo = std::clamp(layout_.SelEndColumn(), selFrom, endColumn);
        const auto runFrom = [this](int From, int To, bool Selected) {
            // Pieces that start left of the scrolled view begin at the left column, and pieces
            // left with nothing are skipped.
            From = std::max(From, leftColumn_);
            if (To > From)
                DrawRun(From, To - From, Selected);
        };
        runFrom(leftColumn_, selFrom, false);
        runFrom(selFrom, selTo, true);
        runFrom(selTo, endColumn, false);
        // The line end inside the selection: the rest of the row shows selected.
        const bool selectedPastEnd = selEnd_ >= LineStart + Line.Length() && selStart_ < LineStart + Line.Length();
        DrawRun(0, 0, selectedPastEnd && Line.EndsLine());
    }
    // Paper gets no control glyphs and no marks; DrawGuides returns early by itself when printing.
    if ((options_ & OPT_SHOW_CONTROL_CHARS) && !printing_)
        DrawLineEndGlyph(Line);
    if (!printing_)
        DrawMarks(Line, LineStart, Y);
    DrawGuides(Y);
}

void TLineRenderer::DrawRun(int Column, int Count, bool Selected)
{
    if (Count == 0) {
        if (x_ >= right_)
            return;
        // The fill uses style 0's colours, and raw colours while the line has no tokens.
        const TColours colours = PieceColours(0, Selected, !layout_.Tokens());
        const QRect rest(x_, y_, right_ - x_, lineHeight_);
        if (!transparent_)
            painter_->fillRect(rest, Rgb(colours.Back));
        Trace(rsFill, rest, colours);
        // Setting x_ to the right edge makes any later fill in this row do nothing.
        x_ = right_;
        return;
    }
    const std::uint8_t* tokens = layout_.Tokens();
    // A line without tokens, not yet highlighted, is drawn as a single piece in the plain colours.
    if (!tokens) {
        DrawPiece(Column, Count, 0, Selected, true);
        return;
    }
    const int length = layout_.Length();
    // Columns past the text, such as the final blank cell, take the last character's token, so
    // that cell joins the last piece.
    const auto tokenAt = [&](int C) { return tokens[std::min(C, length - 1)]; };
    const int end = Column + Count;
    for (int from = Column; from < end && x_ < right_;) {
        int to = from + 1;
        // Columns with equal tokens make one piece; tokens 5, 5, 7 give pieces of 2 and 1.
        while (to < end && tokenAt(to) == tokenAt(from))
            ++to;
        DrawPiece(from, to - from, memo_.Settings().GetTokenStyle(tokenAt(from)), Selected, false);
        from = to;
    }
}

void TLineRenderer::DrawPiece(int Column, int Count, int Style, bool Selected, bool RawColours)
{
    const TColours colours = PieceColours(Style, Selected, RawColours);
    // Without syntax highlighting, every piece uses style 0's font.
    const QFont& font = StyleFont(memo_.HasOption(smoSyntaxHighlight) ? Style : 0);
    const char* text = layout_.Text();
    const int length = layout_.Length();
    // The line end, and the column just past the text, take a blank cell that is not drawn.
    const auto isEnd = [&](int C) { return C >= length || text[C] == LineEndChar; };

    // The store keeps every other control character, and it shows as a dot.
    runText_.resize(Count);
    for (int i = 0; i < Count; ++i) {
        if (isEnd(Column + i)) {
            // The line end and the cell past the text are drawn as spaces, which only fill.
            runText_[i] = QChar(' ');
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[Column + i]);
        // Other bytes are turned into characters through the ANSI codec.
        runText_[i] = byte < 0x20 ? QChar('.') : AnsiChar(byte);
    }
    // Every character stands in the cell the layout gives its column (a fixed-pitch font's cells
    // are one character width each), whatever the advance of its style's font: the runs of a line
    // meet without a gap or an overlap, and a bold run takes the room the caret counts.
    cells_.resize(std::size_t(Count) + 1);
    // cells_[i] is character i's offset from x_, and cells_[Count] is the run's width. At a fixed
    // pitch of 8 with Count 3, that gives 0, 8, 16, 24.
    cells_[0] = 0;
    for (int i = 0; i < Count; ++i)
        cells_[std::size_t(i) + 1] = cells_[std::size_t(i)] + (fixedPitch_ ? charWidth_ : memo_.CellWidth(layout_, Column + i));
    int width = cells_[std::size_t(Count)];
    int drawn = Count;
    // A run that overflows the row is cut at the right edge. With n whole cells fitting, at most
    // n*3/2 characters are drawn and the clip trims the rest: 100 pixels at 8 per cell gives n 12
    // and 18 characters.
    if (x_ + width > right_) {
        width = right_ - x_;
        const int n = std::max(1, (right_ - x_) / charWidth_);
        drawn = std::min(Count, n * 3 / 2);
    } else if (isEnd(Column + Count - 1)) {
        // A run that ends in the line-end cell draws one character fewer, so that cell is only
        // filled.
        --drawn;
    }
    const QRect rect(x_, y_, width, lineHeight_);
    if (!transparent_)
        painter_->fillRect(rect, Rgb(colours.Back));
    painter_->save();
    // The clip keeps glyphs from spilling into the neighbouring pieces; restore removes it again.
    painter_->setClipRect(rect, Qt::IntersectClip);
    painter_->setFont(font);
    painter_->setPen(Rgb(colours.Text));
    DrawGlyphs(font, drawn, QFontMetrics(font).ascent());
    painter_->restore();
    if (Spy) {
        TRenderTrace trace = NewTrace(rsText, rect);
        // The trace holds only characters from the text, no more than were drawn and none past its
        // end.
        trace.Text.assign(text + std::min(Column, length), std::size_t(std::clamp(length - Column, 0, drawn)));
        trace.Foreground = colours.Text;
        trace.Background = colours.Back;
        trace.Font = font;
        trace.Selected = Selected;
        Spy(trace);
    }
    if ((options_ & OPT_SHOW_CONTROL_CHARS) && !printing_)
        DrawShowAll(Column, std::min(drawn, std::max(0, length - Column)), x_, font);
    x_ = rect.right() + 1;
}

// The first Count characters of the run, each placed at its cell on the baseline. Characters the
// font has no glyph for are drawn alone, in the font that stands in for it.
void TLineRenderer::DrawGlyphs(const QFont& Font, int Count, int Ascent)
{
    // A picture device records text rather than glyph runs, so DrawTextItems lays it out.
    if (painter_->paintEngine()->type() == QPaintEngine::Picture) {
        DrawTextItems(Font, Count, Ascent);
        return;
    }
    const QRawFont& raw = RawFont(Font);
    // One glyph a character: the text is single-byte, each byte a character of the basic plane.
    const QList<quint32> indexes = raw.isValid() ? raw.glyphIndexesForString(runText_.left(Count)) : QList<quint32>();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (int i = 0; i < Count; ++i) {
        const QPoint cell(x_ + cells_[std::size_t(i)], y_ + Ascent);
        const quint32 glyph = i < indexes.size() ? indexes[i] : 0;
        // Glyph 0 means the font has no glyph for the character. drawText then draws it alone at
        // its cell, using Qt's font fallback.
        if (glyph == 0) {
            painter_->drawText(cell, QString(runText_[i]));
            continue;
        }
        glyphs.append(glyph);
        positions.append(cell);
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(Font.underline());
    run.setStrikeOut(Font.strikeOut());
    // The positions are absolute, so the run is drawn from origin 0,0.
    painter_->drawGlyphRun(QPointF(0, 0), run);
}

// A picture (a page of the print preview) keeps text as text, and lays each piece out again
// when it is played, at the font's own advances: a piece runs on only while those keep its
// characters within an eighth of a cell of their cells.
void TLineRenderer::DrawTextItems(const QFont& Font, int Count, int Ascent)
{
    // The metrics are taken for the painter's device, so advances are measured at the resolution
    // the picture will be played on.
    const QFontMetricsF metrics(Font, painter_->device());
    // The tolerance is an eighth of a cell: 1 pixel when charWidth_ is 8.
    const qreal tolerance = charWidth_ / 8.0;
    for (int from = 0; from < Count;) {
        qreal advance = metrics.horizontalAdvance(runText_[from]);
        int to = from + 1;
        // A piece grows while the summed advances stay within tolerance of its cells. With cells
        // of 8 and advances 8, 8, 9.5, the sums 8 and 16 match, but 25.5 against 24 misses by 1.5.
        // The piece is then three characters, and the next one starts at the fourth character's
        // cell.
        for (; to < Count && std::abs(advance - (cells_[std::size_t(to)] - cells_[std::size_t(from)])) <= tolerance; ++to)
            advance += metrics.horizontalAdvance(runText_[to]);
        painter_->drawText(QPointF(x_ + cells_[std::size_t(from)], y_ + Ascent), runText_.mid(from, to - from));
        from = to;
    }
}

const QRawFont& TLineRenderer::RawFont(const QFont& Font)
{
    // SetUp clears this cache on every render, so each font is converted at most once per render.
    for (const auto& [font, raw] : rawFonts_)
        if (font == Font)
            return raw;
    return rawFonts_.emplace_back(Font, QRawFont::fromFont(Font)).second;
}

// Spaces show as dots, the columns of one TAB as the arrow glyph, both inverting what is under
// them so that they show on every background.
void TLineRenderer::DrawShowAll(int Column, int Count, int X, const QFont& Font)
{
    if (Count <= 0)
        return;
    const QFontMetrics metrics(Font);
    const QImage& arrow = memo_.Settings().ControlGlyph(cgArrow);
    // The record's own text still holds its tabs; in the layout text they are expanded into
    // columns.
    const std::string_view source = line_->Text;
    painter_->save();
    painter_->setFont(Font);
    painter_->setPen(Qt::white);
    // A white pen in difference mode inverts what lies under it, so the marks show on any
    // background.
    painter_->setCompositionMode(QPainter::CompositionMode_Difference);
    for (int i = 0; i < Count;) {
        const int column = Column + i;
        const int offset = layout_.OffsetOf(column);
        const int cellX = X + cells_[std::size_t(i)];
        // Columns that map to the same source offset belong to one tab. The arrow is centred
        // across all of that tab's cells.
        if (offset < int(source.size()) && source[std::size_t(offset)] == '\t') {
            int run = 1;
            while (i + run < Count && layout_.OffsetOf(column + run) == offset)
                ++run;
            if (!arrow.isNull())
                painter_->drawImage(cellX + (cells_[std::size_t(i + run)] - cells_[std::size_t(i)] - arrow.width()) / 2, y_, arrow);
            i += run;
            continue;
        }
        // A space in the layout that is not part of a tab shows a dot at its cell.
        if (layout_.Text()[column] == ' ')
            painter_->drawText(QPoint(cellX, y_ + metrics.ascent()), QStringLiteral("."));
        ++i;
    }
    painter_->restore();
}

// A CR shows the pilcrow after the line's last character; a wrapped segment the return glyph.
// The glyphs carry their character on the row's baseline, with room below it.
void TLineRenderer::DrawLineEndGlyph(const TLineRecord& Line)
{
    const bool endsLine = Line.EndsLine();
    // A record that neither ends a line nor is a wrapped segment (word wrap is off) gets no glyph.
    if (!endsLine && !memo_.HasOption(smoWordWrap))
        return;
    // At a line end, the glyph takes the line-end character's column. On a wrapped segment it
    // takes the column after the text.
    const int column = layout_.Length() - (endsLine ? 1 : 0);
    if (column < leftColumn_)
        return;
    const TControlGlyph glyph = endsLine ? cgPilcrow : cgReturn;
    const QImage& image = memo_.Settings().ControlGlyph(glyph);
    const int x = XOfColumn(column);
    if (!image.isNull()) {
        painter_->save();
        painter_->setCompositionMode(QPainter::CompositionMode_Difference);
        painter_->drawImage(x, y_, image);
        painter_->restore();
    }
    Trace(rsLineEndGlyph, QRect(x, y_, charWidth_, lineHeight_), {0, 0}, glyph);
}

void TLineRenderer::DrawMarks(const TLineRecord& Line, int LineStart, int Y)
{
    const TMarkList* marks = memo_.TextStore().Marks();
    if (!marks)
        return;
    // lineEnd is the offset of the record's last character, inclusive.
    const int lineEnd = LineStart + Line.Length() - 1;
    const int clientWidth = right_;
    for (TMark* mark : marks->Overlapping(LineStart, lineEnd)) {
        const int startColumn = layout_.ColumnOf(std::max(0, mark->Start - LineStart));
        // The mark is clipped to this record and turned into layout columns, so tabs widen it.
        const int endColumn = layout_.ColumnOf(std::min(mark->End, lineEnd + 1) - LineStart);
        // A mark that ends left of the scrolled view is skipped.
        if (endColumn < leftColumn_)
            continue;
        const QRect rect(QPoint(XOfColumn(std::max(startColumn, leftColumn_)), Y),
                         QPoint(XOfColumn(endColumn), Y + lineHeight_ - 1));
        // An OnDrawMark handler replaces the zigzag, and it is called even for marks past the
        // right edge.
        if (memo_.OnDrawMark) {
            memo_.OnDrawMark(&memo_, *painter_, rect, mark);
            continue;
        }
        if (rect.left() >= clientWidth)
            continue;
        const int right = std::min(rect.right() + 1, clientWidth);
        painter_->setPen(QColor(255, 0, 0));
        const int bottom = rect.bottom();
        bool up = true;
        // The zigzag is made of 3-pixel segments that alternate between the bottom row and two
        // rows above it: from x 10, it rises to 13 and falls to 16.
        for (int x = rect.left(); x < right; x += 3, up = !up)
            painter_->drawLine(x, up ? bottom : bottom - 2, std::min(x + 3, right), up ? bottom - 2 : bottom);
        // The trace colour 0x0000FF is red as a COLORREF, matching the pen.
        Trace(rsMark, QRect(QPoint(rect.left(), bottom - 2), QPoint(right - 1, bottom)), {0x0000FF, 0});
    }
}

void TLineRenderer::DrawGuides(int Y)
{
    if (printing_)
        return;
    const int visible = memo_.VisibleColumns();
    const auto guide = [&](int Column, Qt::PenStyle Style, TRenderStep Step) {
        const int at = Column - leftColumn_;
        // Only columns strictly inside the visible text get a guide; the left edge and anything
        // past the last visible column do not.
        if (at <= 0 || at >= visible)
            return;
        // Guides are placed by the fixed cell width, even in a proportional font.
        const int x = startX_ + at * charWidth_;
        painter_->setPen(QPen(Rgb(Silver), 1, Style));
        painter_->drawLine(x, Y, x, Y + lineHeight_ - 1);
        Trace(Step, QRect(x, Y, 1, lineHeight_), {Silver, 0});
    };
    TSM_Settings& settings = memo_.Settings();
    if (options_ & OPT_SHOW_RIGHT_MARGIN)
        guide(settings.RightMargin, Qt::SolidLine, rsRightMargin);
    // The wrap-column guide needs word wrap, the wrap-column option and a wrap column of at least
    // 1.
    if ((options_ & OPT_WORDWRAP) && (options_ & OPT_SHOW_WRAPCOLUMN) && settings.WrapAtColumn >= 1)
        guide(settings.WrapAtColumn, Qt::DotLine, rsWrapColumn);
}

TRenderTrace TLineRenderer::NewTrace(TRenderStep Step, const QRect& Rect) const
{
    TRenderTrace trace;
    trace.Step = Step;
    trace.Row = row_;
    trace.Rect = Rect;
    return trace;
}

void TLineRenderer::Trace(TRenderStep Step, const QRect& Rect, TColours Colours, int Glyph)
{
    // Without a Spy there is no tracing, so rendering does no extra work.
    if (!Spy)
        return;
    TRenderTrace trace = NewTrace(Step, Rect);
    trace.Foreground = Colours.Text;
    trace.Background = Colours.Back;
    trace.Glyph = Glyph;
    Spy(trace);
}

win::COLORREF TLineRenderer::StyleText(const TSM_StyleEffect& Effect) const
{
    // A style that uses the default colour takes style 0's colour, and the system window colour if
    // style 0 uses the default too.
    if (!Effect.UseDefaultForeground)
        return ColorToRGB(Effect.Foreground);
    const TSM_StyleEffect& plain = memo_.Settings().GetStyleEffects(0);
    return plain.UseDefaultForeground ? win::GetSysColor(win::COLOR_WINDOWTEXT) : ColorToRGB(plain.Foreground);
}

win::COLORREF TLineRenderer::StyleBack(const TSM_StyleEffect& Effect) const
{
    if (!Effect.UseDefaultBackground)
        return ColorToRGB(Effect.Background);
    const TSM_StyleEffect& plain = memo_.Settings().GetStyleEffects(0);
    return plain.UseDefaultBackground ? win::GetSysColor(win::COLOR_WINDOW) : ColorToRGB(plain.Background);
}

// The first rule that applies wins; then disabled and read-only colours replace what they cover.
TLineRenderer::TColours TLineRenderer::PieceColours(int Style, bool Selected, bool RawColours) const
{
    // Monochrome printing returns black on white before every other rule, including the disabled
    // and read-only colours.
    if (printing_ && memo_.MonoPrint)
        return {0x000000, White};
    // A breakpoint row takes the breakpoint's colours, swapped when selected.
    if (!printing_ && hasBreakpoint_)
        return Selected ? TColours{breakpointColours_.Back, breakpointColours_.Text} : breakpointColours_;
    const TSM_StyleEffect& effect = memo_.Settings().GetStyleEffects(Style);
    const TSM_StyleEffect& plain = memo_.Settings().GetStyleEffects(0);
    TColours colours;
    if (Selected)
        colours = {selText_, selBack_};
    else if (!(options_ & OPT_SYNTAX_HIGHLIGHT) || RawColours)
        colours = {ColorToRGB(plain.Foreground), ColorToRGB(plain.Background)};
    else if (!line_ || line_->Background == clNoLineColor || printing_)
        colours = {StyleText(effect), StyleBack(effect)};
    else
        colours = {ColorToRGB(line_->TextColor), ColorToRGB(line_->Background)};
    if (!memo_.isEnabled() && memo_.DisabledColours.Use) {
        if (memo_.DisabledColours.ReplaceBack)
            colours.Back = ColorToRGB(memo_.DisabledColours.Back);
        if (memo_.DisabledColours.ReplaceText)
            colours.Text = ColorToRGB(memo_.DisabledColours.Text);
    }
    // Read-only colours leave selected pieces alone; disabled colours apply to them as well.
    if (memo_.ReadOnly() && !Selected && memo_.ReadOnlyColours.Use) {
        if (memo_.ReadOnlyColours.ReplaceBack)
            colours.Back = ColorToRGB(memo_.ReadOnlyColours.Back);
        if (memo_.ReadOnlyColours.ReplaceText)
            colours.Text = ColorToRGB(memo_.ReadOnlyColours.Text);
    }
    return colours;
}

const QFont& TLineRenderer::StyleFont(int Style) const
{
    const TStyleFont* font = memo_.Settings().StyleFont(Style);
    // A style without a font, whether unused or freed, falls back to the editor's font.
    return font ? font->Font : memo_.font();
}

int TLineRenderer::XOfColumn(int Column) const
{
    // Proportional text asks the editor for the pixel position, measured from the text area's
    // left.
    if (fixedPitch_ || !line_)
        return startX_ + (Column - leftColumn_) * charWidth_;
    return startX_ - memo_.TextLeft() + memo_.PixelAtColumn(Column, line_);
}
