// The line renderer, checked through its spy (what was drawn, in which colours and font) and a few
// pixels of the image it drew into; and the control's painting with the caret and the kept frame.
#include "editor/custom_syntax_memo.h"
#include "editor/language/sm_settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr win::COLORREF Silver = 0xC0C0C0;

// A control of Columns text columns and Rows rows that does not blink.
struct TRenderMemo : TCustomSyntaxMemo {
    TRenderMemo(int Columns = 40, int Rows = 6)
    {
        SetCaretBlinking(false);
        // The selection tests below render a control that never had focus and still expect the
        // selection's colours on it.
        HideSelection = false;
        // The client area holds exactly Columns cells after the gutter: with TextLeft 30 and
        // CharWidth 8, 40 columns give a width of 350.
        SetClientSize(TextLeft() + Columns * Metrics().CharWidth, Rows * Metrics().LineHeight);
    }
};

// What one render produced: the spy's traces in drawing order, and the image they were painted
// into.
struct TRendered {
    std::vector<TRenderTrace> Traces;
    QImage Image;

    // Keeps the traces of one step in their drawing order; a negative Row keeps them for every
    // row.
    std::vector<TRenderTrace> Of(TRenderStep Step, int Row = -1) const
    {
        std::vector<TRenderTrace> found;
        for (const TRenderTrace& trace : Traces)
            if (trace.Step == Step && (Row < 0 || trace.Row == Row))
                found.push_back(trace);
        return found;
    }
    win::COLORREF Pixel(int X, int Y) const
    {
        const QColor c = Image.pixelColor(X, Y);
        // Turns the pixel into the same COLORREF form as the expected colours, so a comparison
        // checks all three channels.
        return win::RGB(c.red(), c.green(), c.blue());
    }
};

// Renders the whole client area (or, with FlaggedOnly, the rows whose lines are flagged).
TRendered RenderOf(TCustomSyntaxMemo& Memo, bool FlaggedOnly = false, bool Printing = false)
{
    TRendered rendered;
    rendered.Image = QImage(Memo.ClientWidth(), Memo.ClientHeight(), QImage::Format_RGB32);
    // Black is a colour no test expects, so a pixel the renderer left untouched shows up as a
    // mismatch.
    rendered.Image.fill(Qt::black);
    QPainter painter(&rendered.Image);
    // The spy writes into the local result by reference, so it is removed again before returning;
    // a later render would otherwise write into a destroyed object.
    Memo.Renderer().Spy = [&](const TRenderTrace& Trace) { rendered.Traces.push_back(Trace); };
    TRenderRequest request;
    request.Area = QRect(0, 0, Memo.ClientWidth(), Memo.ClientHeight());
    request.Canvas = &painter;
    request.Printing = Printing;
    // Without an exposed region the renderer draws only the rows whose lines carry the repaint
    // flag.
    if (!FlaggedOnly)
        request.Exposed = QRegion(request.Area);
    Memo.Render(request);
    Memo.Renderer().Spy = nullptr;
    return rendered;
}

void SetTokens(TCustomSyntaxMemo& Memo, std::uint8_t Token)
{
    // Every character of the text gets the same token, so the whole text maps to one style.
    std::vector<std::uint8_t> tokens(std::size_t(Memo.TextLength()), Token);
    Memo.SetTokenBytes(tokens, nullptr);
}

} // namespace

TEST(LineRenderer, AnEmptyDocumentShowsStyleZeroAndTheGuides)
{
    TRenderMemo memo(60, 4);
    memo.Setdef_BackColor(0xE0F0FF);
    memo.SetRightMargin(30);
    memo.SetWrapAtColumn(20);
    // The wrap column guide is drawn only while this option bit is set, even with word wrap on.
    memo.SetOptions(memo.Options() | (1u << smoShowWrapColumn));
    memo.SetWordWrap(true);
    memo.SetText("");
    const TRendered rendered = RenderOf(memo);
    const int charWidth = memo.Metrics().CharWidth;
    const int guideX = memo.TextLeft() + 30 * charWidth;
    const int wrapX = memo.TextLeft() + 20 * charWidth;
    // An empty document still has one fill per visible row, and each row draws the margin guide at
    // column 30 and the wrap guide at column 20.
    for (int row = 0; row < 4; ++row) {
        const auto fills = rendered.Of(rsFill, row);
        ASSERT_EQ(fills.size(), 1u) << row;
        EXPECT_EQ(fills[0].Background, 0xE0F0FFu);
        EXPECT_EQ(fills[0].Rect.left(), memo.TextLeft());
        ASSERT_EQ(rendered.Of(rsRightMargin, row).size(), 1u);
        EXPECT_EQ(rendered.Of(rsRightMargin, row)[0].Rect.left(), guideX);
        ASSERT_EQ(rendered.Of(rsWrapColumn, row).size(), 1u);
        EXPECT_EQ(rendered.Of(rsWrapColumn, row)[0].Rect.left(), wrapX);
        // One pixel below the row's top edge, so the sample lies inside the row and not on the
        // border with the row above.
        const int y = row * memo.Metrics().LineHeight + 1;
        EXPECT_EQ(rendered.Pixel(memo.TextLeft() + 3, y), 0xE0F0FFu);
        EXPECT_EQ(rendered.Pixel(guideX, y), Silver);
    }
}

TEST(LineRenderer, ColourRulesInTheirOrder)
{
    // Distinct colours for each source, so the expected pair shows which rule decided the run.
    constexpr TColor StyleText = 0x112233, StyleBack = 0x445566;
    constexpr TColor SelText = 0x00AA00, SelBack = 0x0000AA;
    constexpr TColor LineText = 0x7F0000, LineBack = 0x00FFFF;
    struct Case {
        const char* name;
        std::function<void(TCustomSyntaxMemo&)> set;
        bool printing;
        win::COLORREF text, back;
    };
    const auto select = [](TCustomSyntaxMemo& M) { M.SetSelection(0, 3); };
    const auto breakpoint = [](TCustomSyntaxMemo& M) {
        auto entry = std::make_unique<TSM_BreakpointData>(0, true, QString(), 0);
        M.TextStore().Breakpoints().Add(std::move(entry));
    };
    const auto lineColours = [](TCustomSyntaxMemo& M) {
        M.TextStore().FirstLine()->Background = LineBack;
        M.TextStore().FirstLine()->TextColor = LineText;
    };
    const auto disable = [](TCustomSyntaxMemo& M) { M.setEnabled(false); };
    const auto readOnly = [](TCustomSyntaxMemo& M) {
        M.SetReadOnly(true);
        M.ReadOnlyColours.Use = true;
    };
    // The expected pairs set out the precedence: a printed line is black on white even with a
    // breakpoint and a selection; a breakpoint beats line colours, and a selection inverts it; a
    // selection beats line colours; highlighting off gives black on white; line colours beat the
    // style; disabled keeps the text colour on a grey background; read-only colours apply only
    // with Use set, and a selection still beats them.
    const Case cases[] = {
        {"style", [](TCustomSyntaxMemo&) {}, false, StyleText, StyleBack},
        {"mono print", [&](TCustomSyntaxMemo& M) { breakpoint(M); select(M); }, true, 0x000000, 0xFFFFFF},
        {"breakpoint", [&](TCustomSyntaxMemo& M) { breakpoint(M); lineColours(M); }, false, 0xFFFFFF, 0x0000FF},
        {"breakpoint selected", [&](TCustomSyntaxMemo& M) { breakpoint(M); select(M); }, false, 0x0000FF, 0xFFFFFF},
        {"selected", [&](TCustomSyntaxMemo& M) { select(M); lineColours(M); }, false, SelText, SelBack},
        {"highlighting off",
         [&](TCustomSyntaxMemo& M) {
             lineColours(M);
             M.SetOptions(M.Options() & ~(1u << smoSyntaxHighlight));
         },
         false, 0x000000, 0xFFFFFF},
        {"line colours", lineColours, false, LineText, LineBack},
        {"disabled", disable, false, StyleText, 0xC0C0C0},
        {"disabled and selected", [&](TCustomSyntaxMemo& M) { disable(M); select(M); }, false, SelText, 0xC0C0C0},
        {"read-only", readOnly, false, 0xC0C0C0, 0xFFFFFF},
        {"read-only and selected", [&](TCustomSyntaxMemo& M) { readOnly(M); select(M); }, false, SelText, SelBack},
        {"read-only colours off", [](TCustomSyntaxMemo& M) { M.SetReadOnly(true); }, false, StyleText, StyleBack},
    };
    // A fresh control per case, so no state from an earlier case leaks into the colours.
    for (const Case& c : cases) {
        TRenderMemo memo;
        memo.SetText("abc");
        // Style 1 has StyleText on StyleBack, and token 7 maps to it, so every character of "abc"
        // starts out in style 1.
        memo.Settings().SetStyleEffects(1, {0, StyleText, StyleBack, 0, 0, 0, 0, 1});
        memo.Settings().SetTokenStyle(7, 1);
        memo.SetSelTextColor(SelText);
        memo.SetSelTextBack(SelBack);
        SetTokens(memo, 7);
        // The case's state is applied last, over the style already in place.
        c.set(memo);
        // The text (a selection ends before the empty cell after it, which is a run of its own).
        const auto runs = RenderOf(memo, false, c.printing).Of(rsText, 0);
        ASSERT_FALSE(runs.empty()) << c.name;
        EXPECT_EQ(runs[0].Text, "abc") << c.name;
        EXPECT_EQ(runs[0].Foreground, c.text) << c.name;
        EXPECT_EQ(runs[0].Background, c.back) << c.name;
    }
}

TEST(LineRenderer, RunsFollowTheTokensAndTheSelection)
{
    TRenderMemo memo;
    memo.SetText("one two\rthree");
    memo.Settings().SetStyleEffects(2, {fsBold, 0x0000FF, 0xFFFFFF, 0, 0, 0, 0, 1});
    memo.Settings().SetTokenStyle(5, 2);
    std::vector<std::uint8_t> tokens(std::size_t(memo.TextLength()), 0);
    // Token 5, and with it bold style 2, covers positions 4 to 6, which is "two".
    std::fill_n(tokens.begin() + 4, 3, 5);
    memo.SetTokenBytes(tokens, nullptr);
    memo.SetSelTextBack(0x00AA00);
    memo.SetSelection(5, 10); // "wo", the line end, "th"
    const TRendered rendered = RenderOf(memo);

    // The line end takes a cell but is not drawn.
    std::vector<std::pair<std::string, bool>> runs;
    for (const TRenderTrace& run : rendered.Of(rsText, 0))
        runs.emplace_back(run.Text, run.Selected);
    // "one " is plain; "t" is styled but unselected; "wo" is styled and selected; the empty run is
    // the selected line end at position 7.
    const std::vector<std::pair<std::string, bool>> expected{{"one ", false}, {"t", false}, {"wo", true}, {"", true}};
    EXPECT_EQ(runs, expected);
    // The second run, "t", takes bold from style 2.
    EXPECT_TRUE(rendered.Of(rsText, 0)[1].Font.bold());
    // The selected line end: the rest of the row in the selection's colours; the next row's rest not.
    const auto rest = rendered.Of(rsFill, 0);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].Background, 0x00AA00u);
    // The fill runs to the last pixel of the client area, so the selected line end colours the
    // whole rest of the row.
    EXPECT_EQ(rest[0].Rect.right(), memo.ClientWidth() - 1);
    EXPECT_EQ(rendered.Pixel(memo.ClientWidth() - 2, 2), 0x00AA00u);
    ASSERT_EQ(rendered.Of(rsFill, 1).size(), 1u);
    // The selection ends inside "three", so the second row's rest keeps its ordinary background.
    EXPECT_NE(rendered.Of(rsFill, 1)[0].Background, 0x00AA00u);
    EXPECT_EQ(rendered.Of(rsText, 1)[0].Text, "th");
    EXPECT_TRUE(rendered.Of(rsText, 1)[0].Selected);
}

// Every character stands in the cell the caret counts for its column, whichever run draws it: a
// bold run after plain text and plain text after it meet without a gap or an overlap.
TEST(LineRenderer, CharactersStandInTheirCellsAcrossRuns)
{
    TRenderMemo memo(40, 2);
    // Thirty bars with tokens 11 to 19 in bold give three runs, and the boundaries between them
    // fall at columns 11 and 20.
    memo.SetText(std::string(30, '|'));
    memo.Settings().SetStyleEffects(2, {fsBold, 0x000000, 0xFFFFFF, 0, 0, 0, 0, 1});
    memo.Settings().SetTokenStyle(5, 2);
    std::vector<std::uint8_t> tokens(30, 0);
    std::fill_n(tokens.begin() + 11, 9, 5);
    memo.SetTokenBytes(tokens, nullptr);
    const TRendered rendered = RenderOf(memo);
    ASSERT_EQ(rendered.Of(rsText, 0).size(), 3u); // plain, bold, plain

    // The middle of each bar's ink in the first row.
    std::vector<double> middles;
    int inkFrom = -1;
    // The loop goes one pixel past the last column, where ink is always false, so a bar that
    // touches the right edge still closes.
    for (int x = memo.TextLeft(); x <= memo.ClientWidth(); ++x) {
        bool ink = false;
        for (int y = 0; x < memo.ClientWidth() && y < memo.Metrics().LineHeight; ++y)
            ink = ink || qGray(rendered.Image.pixel(x, y)) < 128;
        if (ink && inkFrom < 0)
            inkFrom = x;
        if (!ink && inkFrom >= 0) {
            // The middle of the ink span; a bar drawn from x 40 to 41 has its middle at 40.5.
            middles.push_back((inkFrom + x - 1) / 2.0);
            inkFrom = -1;
        }
    }
    ASSERT_EQ(middles.size(), 30u);
    const int width = memo.Metrics().CharWidth;
    for (std::size_t column = 0; column < middles.size(); ++column)
        EXPECT_NEAR(middles[column] - middles[0], double(column) * width, 1.0) << "column " << column;
    // The bold run starts exactly at the pixel the caret computes for column 11.
    EXPECT_EQ(memo.PixelAtColumn(11, memo.TextStore().FirstLine()), rendered.Of(rsText, 0)[1].Rect.left());
}

TEST(LineRenderer, TheGutterSeparatorNeedsTenPixels)
{
    // The three widths lie just below, at, and above the limit at which a separator appears.
    for (const int gutter : {9, 10, 34}) {
        TRenderMemo memo;
        memo.Settings().Gutter = gutter; // below what the property takes
        memo.SetText("a\rb");
        const auto separators = RenderOf(memo).Of(rsGutterSeparator);
        EXPECT_EQ(separators.empty(), gutter < 10) << gutter;
        if (!separators.empty()) {
            // The separator sits two pixels inside the gutter: at 32 for a gutter of 34.
            EXPECT_EQ(separators[0].Rect.left(), gutter - 2);
        }
    }
}

TEST(LineRenderer, GutterGlyphsAndLineNumbers)
{
    TRenderMemo memo(40, 8);
    memo.SetOptions(memo.Options() | (1u << smoLineNumbers));
    // The 2100-character line is stored as more than one line, so the stored lines are "first",
    // the x line, its continuation, "third", "fourth", "fifth", one per row 0 to 5.
    memo.SetText("first\r" + std::string(2100, 'x') + "\rthird\rfourth\rfifth");
    TTextStore& store = memo.TextStore();
    ASSERT_TRUE(store.LineByIndex(2)->IsContinuation());
    store.LineByIndex(2)->Bookmarks |= 1u << 4; // a continuation that holds bookmark 4
    // The second argument counts stored lines from 1, so 4 is the stored line at index 3, "third",
    // whose row 3 then shows glyph 2.
    memo.SetBookmark(2, 4, 1);                   // "third"
    store.LineByIndex(4)->MarkGlyphs = 1u << 13; // "fourth"
    auto breakpoint = std::make_unique<TSM_BreakpointData>(0, false, QString(), 0);
    // The breakpoint is placed on "fourth" by the position where that line starts.
    breakpoint->Position = memo.LineIndex(4);
    store.Breakpoints().Add(std::move(breakpoint));

    struct Glyph {
        int row, glyph, x;
        bool operator==(const Glyph&) const = default;
    };
    // Each pass renders with the wrap glyph option on and then off; only the continuation's glyph
    // changes between them.
    for (const bool wrapGlyph : {true, false}) {
        const std::uint32_t option = 1u << smoShowWrapGlyph;
        memo.SetOptions(wrapGlyph ? memo.Options() | option : memo.Options() & ~option);
        const TRendered rendered = RenderOf(memo);
        std::vector<Glyph> glyphs;
        for (const TRenderTrace& trace : rendered.Of(rsGutterGlyph))
            glyphs.push_back({trace.Row, trace.Glyph, trace.Rect.left()});
        // The highest bit wins; an inactive breakpoint shows image 11, beside a bookmark at x 5.
        const std::vector<Glyph> expected{{2, wrapGlyph ? 12 : 4, 1}, {3, 2, 1}, {4, 11, 1}};
        EXPECT_EQ(glyphs, expected) << wrapGlyph;
        const auto marks = rendered.Of(rsMarkGlyph);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].Glyph, 13);
        // The mark glyph has its own place in the gutter, at x 17, apart from the bookmark and
        // breakpoint glyphs.
        EXPECT_EQ(marks[0].Rect.left(), 17);

        // Numbers only where a logical line starts and no bookmark or mark bit is set; the
        // breakpoint's line keeps its number.
        std::vector<std::pair<int, std::string>> numbers;
        for (const TRenderTrace& trace : rendered.Of(rsLineNumber))
            numbers.emplace_back(trace.Row, trace.Text);
        // Rows 2, 3 and 4 show no number; "fifth" on row 5 shows 5, because the continuation does
        // not count as a line.
        const std::vector<std::pair<int, std::string>> expectedNumbers{{0, "1"}, {1, "2"}, {5, "5"}};
        EXPECT_EQ(numbers, expectedNumbers);
    }
    memo.SetBookmark(3, 5, 1); // "fourth" now has a bookmark too: the breakpoint moves to x 5
    const auto glyphs = RenderOf(memo).Of(rsGutterGlyph, 4);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[1].Glyph, 11);
    // With a bookmark on "fourth" too, that row has two gutter glyphs, and the breakpoint comes
    // second.
    EXPECT_EQ(glyphs[1].Rect.left(), 5);
}

TEST(LineRenderer, ALongLineIsClippedAtTheRightEdge)
{
    TRenderMemo memo(30, 2);
    // 2047 characters stay on one stored line, unlike the 2100-character line above.
    memo.SetText(std::string(2047, 'q'));
    ASSERT_EQ(memo.TextStore().FirstLine()->Length(), 2047);
    const auto runs = RenderOf(memo).Of(rsText, 0);
    ASSERT_EQ(runs.size(), 1u);
    const int n = (memo.ClientWidth() - memo.TextLeft()) / memo.Metrics().CharWidth;
    // The single run carries half as many characters again as fit: with 30 visible cells it holds
    // 45, and its rectangle still ends at the right edge.
    EXPECT_EQ(int(runs[0].Text.size()), n * 3 / 2);
    EXPECT_EQ(runs[0].Rect.right(), memo.ClientWidth() - 1);
}

TEST(LineRenderer, OnlyFlaggedRowsAreDrawnWithoutAnExposedRegion)
{
    TRenderMemo memo(20, 5);
    memo.SetText("a\rb\rc\rd\re");
    RenderOf(memo); // draws all and clears the flags
    // Only the third line is flagged after the full render cleared every flag.
    memo.TextStore().LineByIndex(2)->Flags |= lfRepaint;
    const TRendered rendered = RenderOf(memo, true);
    std::vector<int> rows;
    for (const TRenderTrace& trace : rendered.Of(rsText))
        rows.push_back(trace.Row);
    EXPECT_EQ(rows, std::vector<int>{2});
    // Drawing a flagged row clears its repaint flag.
    EXPECT_EQ(memo.TextStore().LineByIndex(2)->Flags & lfRepaint, 0u);
}

TEST(LineRenderer, MarksGetAZigzagOrTheirOwnDrawing)
{
    TRenderMemo memo;
    memo.SetText("alpha beta gamma");
    // The mark covers positions 6 to 9, "beta".
    TMark* mark = memo.AddMark(6, 4, 0);
    const int charWidth = memo.Metrics().CharWidth;
    const TRendered rendered = RenderOf(memo);
    const auto zigzags = rendered.Of(rsMark, 0);
    ASSERT_EQ(zigzags.size(), 1u);
    EXPECT_EQ(zigzags[0].Rect.left(), memo.TextLeft() + 6 * charWidth);
    // The zigzag ends on the last pixel row of row 0.
    EXPECT_EQ(zigzags[0].Rect.bottom(), memo.Metrics().LineHeight - 1);
    EXPECT_EQ(rendered.Pixel(zigzags[0].Rect.left(), zigzags[0].Rect.bottom()), 0x0000FFu);

    std::vector<QRect> drawn;
    // With a draw handler set, the renderer hands the mark to it instead of drawing a zigzag.
    memo.OnDrawMark = [&](TObject*, QPainter&, const QRect& Rect, TMark* Drawn) {
        EXPECT_EQ(Drawn, mark);
        drawn.push_back(Rect);
    };
    EXPECT_TRUE(RenderOf(memo).Of(rsMark).empty());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].left(), memo.TextLeft() + 6 * charWidth);
    // The handler's rectangle spans columns 6 to 10 of the first line.
    EXPECT_EQ(drawn[0].right(), memo.TextLeft() + 10 * charWidth);
}

TEST(LineRenderer, DrawLineHookCanTakeOverALine)
{
    TRenderMemo memo;
    memo.SetText("\tone\rtwo");
    std::vector<std::string> seen;
    memo.OnDrawLine = [&](TObject*, TLineDrawData* Data) {
        seen.emplace_back(Data->Text);
        // Only the line that starts at position 0 is taken over; returning 0 leaves the second
        // line to the renderer.
        Data->Handled = Data->LineStart == 0;
        return 0;
    };
    const TRendered rendered = RenderOf(memo);
    // The hook sees the text as drawn: the tab expanded to four spaces, with the first line's line
    // end but none after the last line.
    EXPECT_EQ(seen, (std::vector<std::string>{"    one\r", "two"}));
    EXPECT_TRUE(rendered.Of(rsText, 0).empty());
    EXPECT_EQ(rendered.Of(rsText, 1).size(), 1u);
}

TEST(MemoPaint, CaretRectangleInInsertAndOverwriteMode)
{
    TRenderMemo memo;
    memo.SetText("aWc\rline");
    memo.SetSelection(1, 1);
    const QPoint at = memo.PointFromPosition(1);
    // In insert mode the caret is 2 pixels wide and a full line high, at the point of position 1.
    EXPECT_EQ(memo.CaretRect(), QRect(at.x(), at.y(), 2, memo.Metrics().LineHeight));
    memo.InsertMode = false;
    // The 'W' at position 1 is wider than most characters, so the overwrite caret's width shows
    // that it follows the character under it.
    EXPECT_EQ(memo.CaretRect().width(), memo.fontMetrics().horizontalAdvance(QLatin1Char('W')));
    memo.SetOptions(memo.Options() & ~(1u << smoBlockOverwriteCursor));
    // Without the block option, overwrite mode also uses the 2-pixel caret.
    EXPECT_EQ(memo.CaretRect().width(), 2);
    memo.SetTopLine(1);
    EXPECT_TRUE(memo.CaretRect().isEmpty());
}

TEST(MemoPaint, TheLastFrameStaysWhilePaintingIsOff)
{
    TCustomSyntaxMemo memo;
    memo.SetCaretBlinking(false);
    memo.resize(300, 120);
    memo.show();
    memo.Setdef_BackColor(0xFFFFFF);
    memo.SetText("visible text");
    const QImage before = memo.viewport()->grab().toImage();
    // With redraw off, neither the new background nor the new text may reach the screen.
    memo.SetRedraw(false);
    memo.Setdef_BackColor(0x0000FF);
    memo.SetText("changed text");
    EXPECT_EQ(memo.viewport()->grab().toImage(), before);
    memo.SetRedraw(true);
    const QImage after = memo.viewport()->grab().toImage();
    EXPECT_NE(after, before);
    // A pixel near the bottom left of the text area lies below the text, so it shows the new
    // background; a COLORREF of 0x0000FF is red.
    EXPECT_EQ(after.pixelColor(memo.TextLeft() + 2, after.height() - 2), QColor(255, 0, 0));
}

// A control on the screen, Height pixels high, holding Lines lines "line".
struct TShownMemo : TCustomSyntaxMemo {
    TShownMemo(int Height, int Lines)
    {
        SetCaretBlinking(false);
        resize(300, Height);
        show();
        std::string text;
        for (int n = 0; n < Lines; ++n)
            text += "line\r";
        // Each line is "line" followed by a line end.
        SetText(text);
    }
};

// Painting brings the scroll bars up to what it drew.
TEST(MemoPaint, PaintingUpdatesTheScrollBars)
{
    TShownMemo memo(120, 50);
    memo.SetTopLine(20);
    QScrollBar& bar = *memo.verticalScrollBar();
    {
        // With signals blocked, the control is never told about the new value, so only painting
        // can bring the bar back to 20.
        const QSignalBlocker blocker(bar);
        bar.setValue(3);
    }
    // Grabbing the viewport forces a paint.
    memo.viewport()->grab();
    EXPECT_EQ(bar.value(), 20);
}

// A numbered bookmark repaints the rows of the lines it left and went to, not the whole view.
TEST(MemoPaint, ABookmarkRepaintsOnlyItsRows)
{
    TShownMemo memo(160, 30);
    memo.viewport()->grab();
    // Pending paints are delivered first, so nothing is flagged when the test starts.
    QApplication::processEvents();
    const int lineHeight = memo.Metrics().LineHeight;
    const auto row = [&](int Row) { return QRect(0, Row * lineHeight, memo.ClientWidth(), lineHeight); };
    EXPECT_TRUE(memo.FlaggedRows().isEmpty());

    std::vector<int> drawn;
    // Records each row once, in the order its text is drawn.
    memo.Renderer().Spy = [&](const TRenderTrace& Trace) {
        if (Trace.Step == rsText && (drawn.empty() || drawn.back() != Trace.Row))
            drawn.push_back(Trace.Row);
    };
    // Bookmark 2 goes to the third line, which is row 2.
    memo.SetBookmark(2, 3, 1);
    EXPECT_EQ(memo.FlaggedRows(), QRegion(row(2)));
    QApplication::processEvents();
    EXPECT_EQ(drawn, std::vector<int>({2}));

    drawn.clear();
    memo.SetBookmark(2, 6, 1);
    EXPECT_EQ(memo.FlaggedRows(), QRegion(row(2)) + row(5));
    QApplication::processEvents();
    EXPECT_EQ(drawn, std::vector<int>({2, 5}));
    // Removed, so the renders below are not recorded.
    memo.Renderer().Spy = nullptr;

    // Below the text the rows always show the background.
    memo.SetText("short");
    memo.viewport()->grab();
    // After the grab, everything below the single line of text stays flagged.
    EXPECT_EQ(memo.FlaggedRows(), QRegion(QRect(0, lineHeight, memo.ClientWidth(), memo.ClientHeight() - lineHeight)));
}

// The regions the viewport was asked to paint since the last Take.
struct TPaintRecorder : QObject {
    // Paint regions gathered since the last Take.
    QRegion Painted;

    explicit TPaintRecorder(QWidget& Viewport) { Viewport.installEventFilter(this); }
    QRegion Take()
    {
        // Delivers queued paint events before the regions are read, then empties the store for the
        // next step.
        QApplication::processEvents();
        return std::exchange(Painted, QRegion());
    }
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(Event)->region();
        // The paint still goes through; the filter only watches.
        return false;
    }
};

// Marks, breakpoints and edits inside a line repaint the rows of their lines; an edit that adds a
// line moves every row below it, and the whole view is repainted.
TEST(MemoPaint, MarksBreakpointsAndEditsRepaintTheirRows)
{
    TShownMemo memo(160, 30);
    memo.clearFocus();
    memo.viewport()->grab();
    TPaintRecorder recorder(*memo.viewport());
    // Throws away the paints caused by setting up and showing the control.
    recorder.Take();
    const int lineHeight = memo.Metrics().LineHeight;
    const auto rows = [&](int First, int Last) {
        return QRegion(QRect(0, First * lineHeight, memo.ClientWidth(), (Last - First + 1) * lineHeight));
    };

    TMark* mark = memo.AddMark(memo.LineIndex(3) + 1, 2, 0);
    EXPECT_EQ(recorder.Take(), rows(3, 3));
    memo.SetMarkEnd(mark, memo.LineIndex(5) + 1);
    EXPECT_EQ(recorder.Take(), rows(3, 5));
    memo.SetMarkStart(mark, memo.LineIndex(5));
    EXPECT_EQ(recorder.Take(), rows(3, 5));
    memo.SetMarkStart(mark, memo.LineIndex(1));
    EXPECT_EQ(recorder.Take(), rows(1, 5));

    auto entry = std::make_unique<TSM_BreakpointData>(0, false, QString(), 0);
    entry->Position = memo.LineIndex(4);
    TSM_BreakpointData* breakpoint = memo.TextStore().Breakpoints().Add(std::move(entry));
    breakpoint->SetActive(true);
    // Adding the breakpoint and activating it repaint row 4 alone.
    EXPECT_EQ(recorder.Take(), rows(4, 4));

    // A typed character flags its line and the screenful below it for highlighting: the rows above stay.
    memo.SetSelection(memo.LineIndex(2) + 1, memo.LineIndex(2) + 1);
    // Discards the repaint caused by moving the caret.
    recorder.Take();
    memo.ReplaceSelectionText("x");
    const QRegion typed = recorder.Take();
    EXPECT_TRUE(typed.contains(rows(2, 2).boundingRect()));
    EXPECT_FALSE(typed.intersects(rows(0, 1)));

    memo.ReplaceSelectionText("\r");
    // A new line shifts every row below it, so the whole viewport is repainted.
    EXPECT_EQ(recorder.Take(), QRegion(memo.viewport()->rect()));
}
