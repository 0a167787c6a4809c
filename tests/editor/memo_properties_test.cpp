// The editor control's properties kept in its settings: tab columns and the default tab, the
// setter rules of gutter, margin and indent step, the option set, the font measurements, the
// text's left edge, position conversions and the search-failure report.
#include "editor/custom_syntax_memo.h"
#include "editor/document/syntax_memo_error.h"
#include "editor/language/sm_settings.h"
#include "editor/language/style_font.h"
#include "editor/language/tab_columns.h"
#include "editor/syntax_memo.h"

#include "platform/messages/edit_messages.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>

namespace {

QString ErrorOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const ESyntaxMemo& e) {
        return e.Message;
    }
    return {};
}

} // namespace

TEST(MemoProperties, TabColumnsParseCheckAndReadBack)
{
    TCustomSyntaxMemo memo;
    // Blanks and semicolons both separate entries, and separators at either end are skipped, so "
    // 5 9;13; " gives three columns. They read back joined by single blanks.
    memo.SetTabColumns(QStringLiteral(" 5 9;13; "));
    EXPECT_EQ(memo.TabColumns(), QStringLiteral("5 9 13"));
    // Each stored column is one less than the typed one (5 becomes 4, 13 becomes 12). The entry
    // after the last column holds -1, which ends the list.
    EXPECT_EQ(memo.Settings().TabColumns[0], 4);
    EXPECT_EQ(memo.Settings().TabColumns[2], 12);
    EXPECT_EQ(memo.Settings().TabColumns[3], -1);

    // Builds the 33 numbers 2 through 34, each followed by a blank. They are in order, unique and
    // all above 1, so only the count rule can refuse them.
    QString tooMany;
    for (int i = 2; i <= 34; ++i)
        tooMany += QString::number(i) + QLatin1Char(' ');
    struct Case {
        QString text;
        QString error;
    };
    // Each case breaks exactly one rule: a descending pair, an equal pair, the lower bound 1, a
    // word that is no number, a negative value, a value past 32 bits, and too many entries.
    const Case cases[] = {
        {QStringLiteral("9 5"), QStringLiteral("Tab columns must be in order and unique")},
        {QStringLiteral("5 5"), QStringLiteral("Tab columns must be in order and unique")},
        {QStringLiteral("1"), QStringLiteral("Tab column must be > 1")},
        {QStringLiteral("x"), QStringLiteral("Tab stop column value expected")},
        {QStringLiteral("5 -9"), QStringLiteral("Tab stop column value expected")},
        {QStringLiteral("4294967302"), QStringLiteral("Tab stop column value expected")}, // 2^32 + 6
        {tooMany, QStringLiteral("Too many tab stops - maximum of 32")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf([&] { memo.SetTabColumns(c.text); }), c.error) << c.text.toStdString();
        // A refused text throws before anything is stored, so every case is checked against the
        // columns set at the start of the test.
        EXPECT_EQ(memo.TabColumns(), QStringLiteral("5 9 13")); // the columns stay
    }
    // An empty text parses to an empty list, and that list writes back as empty text.
    EXPECT_EQ(TabColumnsToStr(StrToTabColumns(QString())), QString());
}

TEST(MemoProperties, TabStopsFollowTheColumnsThenTheDefault)
{
    TCustomSyntaxMemo memo;
    memo.SetTabColumns(QStringLiteral("5 9"));
    memo.SetTabDefault(4);
    // With columns 5 and 9 (stored as 4 and 8) and a default of 4, NextStop(1) gives 4 and
    // NextStop(5) gives 8, the stored columns. NextStop(9) lies past the last column, so it gives
    // 12, a multiple of the default.
    EXPECT_EQ(memo.TabStops.NextStop(9), 12);
    EXPECT_EQ(memo.TabStops.NextStop(1), 4);
    EXPECT_EQ(memo.TabStops.NextStop(5), 8);

    // A default of 0 or less is refused with the stored text; the old one stays.
    for (const int bad : {0, -1}) {
        EXPECT_EQ(ErrorOf([&] { memo.SetTabDefault(bad); }),
                  QStringLiteral("=Illegal default tab stop value, must be > 0"));
        EXPECT_EQ(memo.TabDefault(), 4);
    }
}

TEST(MemoProperties, SetterRulesOfGutterMarginAndIndentStep)
{
    TCustomSyntaxMemo memo;
    memo.SetGutter(0); // no client width yet: ignored
    EXPECT_EQ(memo.Gutter(), 34);
    // Packs width 600 and height 400 into the low and high words of a size message. This gives the
    // control the client width that the gutter cases below are measured against.
    memo.Perform(win::WM_SIZE, 0, win::MAKELONG(600, 400));
    struct Case {
        std::function<void(int)> set;
        std::function<int()> get;
        int value;
        int expected;
    };
    const auto gutter = [&](int v) { memo.SetGutter(v); };
    const auto gutterOf = [&] { return memo.Gutter(); };
    const auto margin = [&](int v) { memo.SetMargin(v); };
    const auto marginOf = [&] { return memo.Margin(); };
    const auto indent = [&](int v) { memo.SetIndentStep(v); };
    const auto indentOf = [&] { return memo.IndentStep(); };
    // CharWidth comes from the control's current font, so the margin cases follow whatever font is
    // in use rather than a fixed pixel count.
    const int charWidth = memo.Metrics().CharWidth;
    // The cases run in order on one control, so the gutter is left at 120 for the TextLeft check
    // after the loop. A margin of charWidth + 1 reads back as 2, and exactly charWidth is kept. An
    // indent step of 0 reads back as 1 and 20 as 19.
    const Case cases[] = {
        {gutter, gutterOf, 20, 34},  // below 34
        {gutter, gutterOf, 0, 0},    // no gutter
        {gutter, gutterOf, 200, 0},  // 33 % of 600
        {gutter, gutterOf, 120, 120}, // 20 %
        {gutter, gutterOf, 123, 120}, // 20.5 % rounds to 21
        {margin, marginOf, charWidth + 1, 2},
        {margin, marginOf, charWidth, charWidth},
        {indent, indentOf, 0, 1},
        {indent, indentOf, 19, 19},
        {indent, indentOf, 20, 19},
    };
    for (const Case& c : cases) {
        c.set(c.value);
        EXPECT_EQ(c.get(), c.expected) << c.value;
    }
    // With the gutter shown, the text starts after the margin plus the 120-pixel gutter the cases
    // left.
    EXPECT_EQ(memo.TextLeft(), charWidth + 120);
    // Clearing only the show-gutter bit drops the gutter from TextLeft, so only the margin
    // remains.
    memo.SetOptions(memo.Options() & ~(1u << smoShowGutter));
    EXPECT_EQ(memo.TextLeft(), charWidth);
}

TEST(MemoProperties, OptionsRoundTripThroughTheWordAndDropBitsOfNoMember)
{
    TCustomSyntaxMemo memo;
    EXPECT_EQ(memo.OptionWord(), DefaultOptions);
    // Every bit is set through the message, yet the set read back holds exactly the low
    // SyntaxMemoOptionCount bits: one per member and no more.
    memo.Perform(sm::SM_OPTIONS, sm::smSet, win::LPARAM(0xFFFFFFFFu));
    const TSyntaxMemoOptions all = memo.Options();
    EXPECT_EQ(all, (1u << SyntaxMemoOptionCount) - 1);
    // Writing the full set back maps it member by member to word bits. Word bits that no member
    // maps to stay clear, so the word is not all ones.
    memo.SetOptions(all);
    EXPECT_EQ(memo.OptionWord(), 0x0FFFFFF1u); // bits 2, 4, 8 and those above 0x8000000 cleared
    // The message with no flags reads the same word that OptionWord returns.
    EXPECT_EQ(memo.Perform(sm::SM_OPTIONS, 0, 0), win::LRESULT(0x0FFFFFF1u));

    struct Case {
        TSyntaxMemoOption member;
        std::uint32_t bit;
    };
    // Member order and bit order differ: smoLineNumbers is 0x1 while smoSyntaxHighlight is 0x10.
    // So the word is not the set shifted, and each pair must match in all three conversions.
    const Case cases[] = {{smoSyntaxHighlight, 0x10},  {smoWordWrap, 0x400},        {smoOLEDragSource, 0x2000000},
                          {smoCaretAfterEOL, 0x8000000}, {smoLineNumbers, 0x1},      {smoShowAllChars, 0x4000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(OptionBit(c.member), c.bit);
        EXPECT_EQ(OptionsToWord(1u << c.member), c.bit);
        EXPECT_EQ(WordToOptions(c.bit), 1u << c.member);
    }

    // WordWrap is the word's bit, and the core follows it.
    memo.SetWordWrap(false);
    EXPECT_FALSE(memo.GetWordWrap());
    // The qualified name reads the base core's own flag, separately from the accessor. This checks
    // that setting the option also updates the core.
    EXPECT_FALSE(memo.TMemoCore::WordWrap);
    memo.SetWordWrap(true);
    EXPECT_TRUE(memo.OptionWord() & OPT_WORDWRAP);
    EXPECT_TRUE(memo.TMemoCore::WordWrap);
}

TEST(MemoProperties, FontMeasurementsOfLiberationMono)
{
    TCustomSyntaxMemo memo;
    const QFont font(QStringLiteral("Liberation Mono"), 10);
    memo.setFont(font);
    // Expected values come from QFontMetrics of the font the control reports, so the test checks
    // the formulas, not fixed pixel sizes.
    const QFontMetrics fm(memo.font());
    const TMemoMetrics& metrics = memo.Metrics();
    EXPECT_TRUE(metrics.FixedPitch);
    EXPECT_EQ(metrics.CharWidth, fm.averageCharWidth());
    // A line is the font's height plus its leading plus one pixel.
    EXPECT_EQ(metrics.LineHeight, fm.height() + fm.leading() + 1);
    EXPECT_EQ(metrics.Widths[std::size_t('W')], fm.horizontalAdvance(QLatin1Char('W')));
    // Widths is indexed by character code, and 300 lies past the 8-bit range, so the table must
    // reach at least that far.
    EXPECT_EQ(metrics.Widths[300], fm.horizontalAdvance(QChar(300)));

    // "Courier New", the control's own font, resolves to the same metric-compatible face.
    TCustomSyntaxMemo courier;
    // A control left with its own font is checked against that font's metrics in the same way.
    EXPECT_TRUE(courier.Metrics().FixedPitch);
    EXPECT_EQ(courier.Metrics().CharWidth, QFontMetrics(courier.font()).averageCharWidth());
}

// An editor that starts hidden measures its font once it is shown: the rows and columns in view
// and the caret's place follow the font it has then, and a later font change is measured at once.
TEST(MemoProperties, AnEditorShownLateMeasuresTheFontItHasThen)
{
    QWidget window;
    window.resize(400, 300);
    TCustomSyntaxMemo memo(&window);
    // The editor is hidden before its window is first shown, so no measuring happens while it has
    // no size.
    memo.hide();
    memo.SetText("ab\r\ncd\r\nef");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first pass sets size 16 and then shows the editor. The second sets size 9 while the
    // editor is visible, so it checks a font change on a shown editor.
    for (const int size : {16, 9}) {
        SCOPED_TRACE(size);
        memo.setFont(QFont(QStringLiteral("Liberation Mono"), size));
        if (memo.isHidden()) {
            memo.setGeometry(0, 0, 400, 300);
            memo.show();
        }
        const QFontMetrics fm(memo.font());
        EXPECT_EQ(memo.Metrics().LineHeight, fm.height() + fm.leading() + 1);
        EXPECT_EQ(memo.Metrics().CharWidth, fm.averageCharWidth());
        // Rows in view are the viewport height divided by the line height, rounded down by integer
        // division.
        EXPECT_EQ(memo.VisibleLines, memo.viewport()->height() / memo.Metrics().LineHeight);
        // Columns count only the width right of TextLeft, so the gutter and margin are excluded.
        EXPECT_EQ(memo.VisibleColumns(), (memo.viewport()->width() - memo.TextLeft()) / fm.averageCharWidth());
        // The end of "ab\r\ncd\r\nef" is column 2 of row 2, counted from zero. The caret's corner
        // is therefore two character widths right of TextLeft and two line heights down.
        memo.SetSelection(memo.TextLength(), memo.TextLength(), false);
        EXPECT_EQ(memo.CaretRect().topLeft(), QPoint(memo.TextLeft() + 2 * fm.averageCharWidth(), 2 * memo.Metrics().LineHeight));
    }
}

TEST(MemoProperties, LogicalAndDisplayPositionsConvertBothWays)
{
    TCustomSyntaxMemo memo;
    memo.SetText("a\tb\r\nxy\r\n\tz");
    struct Case {
        int line, character, row, column;
    };
    const Case cases[] = {
        {1, 1, 1, 1}, {1, 3, 1, 5}, {2, 2, 2, 2}, {3, 2, 3, 5},
    };
    for (const Case& c : cases) {
        int row = 0;
        int column = 0;
        memo.LogicalToDisplay(c.line, c.character, row, column);
        EXPECT_EQ(std::pair(row, column), std::pair(c.row, c.column)) << c.line << ":" << c.character;
        int line = 0;
        int character = 0;
        memo.DisplayToLogical(c.row, c.column, line, character);
        EXPECT_EQ(std::pair(line, character), std::pair(c.line, c.character)) << c.row << ":" << c.column;
    }
}

TEST(MemoProperties, ASearchFailureIsReportedByEventOrMessage)
{
    TCustomSyntaxMemo memo;
    TScriptedPrompts prompts;
    // The scripted prompt checks the dialog text and closes it with OK, so the report does not
    // block the test.
    prompts.Then([](QDialog& Dialog) {
        EXPECT_TRUE(Describe(Dialog).contains(QStringLiteral("Search string \"abc\" not found.")))
            << Describe(Dialog).toStdString();
        Click(QStringLiteral("OK"))(Dialog);
    });
    // No OnSearchFail handler is set yet, so the failure is shown in a message dialog.
    memo.ReportSearchFailure(QStringLiteral("abc"));
    EXPECT_EQ(prompts.Shown(), 1);

    QString reported;
    memo.OnSearchFail = [&](TObject*, const QString& Text) { reported = Text; };
    // With a handler set, the handler receives the search text and no further dialog appears; the
    // count stays at 1.
    memo.ReportSearchFailure(QStringLiteral("xyz"));
    EXPECT_EQ(reported, QStringLiteral("xyz"));
    EXPECT_EQ(prompts.Shown(), 1);
}

TEST(MemoProperties, ColoursAndThePlainStyleLiveInTheSettings)
{
    TCustomSyntaxMemo memo;
    memo.SetGutterColor(win::RGB(255, 0, 0));
    memo.SetMarginColor(win::RGB(0, 0, 255));
    memo.SetSelTextColor(win::RGB(255, 255, 0));
    memo.SetSelTextBack(clHighlight);
    EXPECT_EQ(memo.Settings().GutterColor, win::RGB(255, 0, 0));
    EXPECT_EQ(memo.Settings().MarginColor, win::RGB(0, 0, 255));
    EXPECT_EQ(memo.Settings().SelTextColor, win::RGB(255, 255, 0));
    EXPECT_EQ(memo.Settings().SelTextBack, clHighlight);

    TSM_StyleEffect plain = memo.Settings().GetStyleEffects(0);
    // UseDefaultBackground is set first so the check below can show that setting the default
    // background clears it again.
    plain.UseDefaultBackground = 1;
    memo.Settings().SetStyleEffects(0, plain);
    // The def_ setters write into style 0 of the settings, the plain style read back below.
    memo.Setdef_TextColor(win::RGB(128, 0, 0));
    memo.Setdef_BackColor(clWindow);
    memo.Setdef_FontStyle(fsBold | fsItalic);
    const TSM_StyleEffect& effect = memo.Settings().GetStyleEffects(0);
    EXPECT_EQ(effect.Foreground, win::RGB(128, 0, 0));
    EXPECT_EQ(effect.Background, clWindow);
    EXPECT_EQ(effect.UseDefaultBackground, 0);
    EXPECT_EQ(memo.def_FontStyle(), std::uint32_t(fsBold | fsItalic));
    // The two calls return the same address, so the templates are the settings' own object, not a
    // copy.
    EXPECT_EQ(&memo.GetCodeTemplates(), &memo.Settings().CodeTemplates());
}

TEST(MemoProperties, TheControlPublishesItsProperties)
{
    TSyntaxMemo memo;
    EXPECT_EQ(memo.property("Version").toString(), QStringLiteral("3.00.39"));
    // Qt's setProperty returns true only for a declared property. The ";" separator reads back as
    // a blank, as with SetTabColumns.
    EXPECT_TRUE(memo.setProperty("TabColumns", QStringLiteral("3;7")));
    EXPECT_EQ(memo.TabColumns(), QStringLiteral("3 7"));
    EXPECT_TRUE(memo.setProperty("WordWrap", true));
    EXPECT_TRUE(memo.GetWordWrap());
    EXPECT_TRUE(memo.setProperty("ReadOnly", true));
    EXPECT_TRUE(memo.ReadOnly());
    EXPECT_EQ(memo.property("Options").toUInt(), memo.Options());
}

// The view shows a change of ReadOnly only when it changes the colours.
TEST(MemoProperties, ReadOnlyRepaintsOnlyWithItsColoursInUse)
{
    TSyntaxMemo memo;
    int repaints = memo.RepaintRequests();
    // While the read-only colours are not in use, changing ReadOnly adds no repaint request.
    memo.SetReadOnly(true);
    EXPECT_TRUE(memo.ReadOnly());
    EXPECT_EQ(memo.RepaintRequests(), repaints);
    // Once the colours are in use, the next ReadOnly change requests at least one repaint.
    memo.ReadOnlyColours.Use = true;
    memo.SetReadOnly(false);
    EXPECT_FALSE(memo.ReadOnly());
    EXPECT_GT(memo.RepaintRequests(), repaints);
}
