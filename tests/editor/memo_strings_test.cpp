// The editor's lines as a string list.
#include "editor/document/memo_strings.h"
#include "memo_fixture.h"
#include "windows_1252_row.h"

#include "platform/rtl/streams.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Reads each line by index into one list, so whole contents can be compared at once.
QStringList AllLines(const TStrings& Lines)
{
    QStringList lines;
    for (int i = 0; i < Lines.Count(); ++i)
        lines << Lines.Strings(i);
    return lines;
}

} // namespace

TEST(MemoStrings, ReadsAndWritesLinesThroughTheEditor)
{
    TTestMemo memo;
    TStrings& lines = memo.Lines();
    EXPECT_EQ(lines.Count(), 0);
    lines.Add(QStringLiteral("first"));
    lines.Add(QStringLiteral("third"));
    lines.Insert(1, QStringLiteral("second"));
    EXPECT_EQ(AllLines(lines), (QStringList{"first", "second", "third"}));
    // Text ends every line, the last included, with CR LF.
    EXPECT_EQ(lines.Text(), "first\r\nsecond\r\nthird\r\n");

    lines.SetStrings(1, QStringLiteral("2nd"));
    lines.Delete(0);
    // A negative index is ignored by Delete and Insert alike, and an index past the end reads as
    // an empty string.
    lines.Delete(-1); // ignored
    lines.Insert(-1, QStringLiteral("never"));
    EXPECT_EQ(AllLines(lines), (QStringList{"2nd", "third"}));
    EXPECT_EQ(lines.Strings(7), "");

}

// The list's characters are the editor's bytes by Windows-1252, the code page the editor shows and
// copies its text in, both ways and through every entry.
TEST(MemoStrings, CharactersAreBytesByTheEditorsCodePage)
{
    TTestMemo memo;
    TStrings& lines = memo.Lines();
    const QString euro = QStringLiteral("5 ") + Windows1252Row() + QStringLiteral(" caf\u00e9");
    const std::string bytes = "5 " + Windows1252RowBytes().toStdString() + " caf\xe9";
    lines.Add(euro);
    lines.Insert(0, euro);
    lines.SetStrings(1, euro + euro);
    // The editor holds bytes, and each line added or inserted is ended with CR LF.
    EXPECT_EQ(memo.GetText(), bytes + "\r\n" + bytes + bytes + "\r\n");
    EXPECT_EQ(lines.Strings(0), euro);
    EXPECT_EQ(lines.Text(), euro + "\r\n" + euro + euro + "\r\n");

    lines.SetText(euro);
    EXPECT_EQ(memo.GetText(), bytes);
    TStringList other;
    other.Add(euro);
    // AddStrings replaces the whole text with the other list's lines, each ended by CR LF.
    lines.AddStrings(other);
    EXPECT_EQ(memo.GetText(), bytes + "\r\n");
    // A character the code page lacks is stored as "?".
    lines.SetStrings(0, QStringLiteral("\u0101"));
    EXPECT_EQ(memo.GetLine(0, 100), "?");
}

TEST(MemoStrings, InsertingAtTheEndStartsANewLine)
{
    TTestMemo memo;
    memo.ReplaceSelection("no line end");
    memo.Lines().Add(QStringLiteral("next"));
    // Add first ends the unterminated last line with CR LF and then adds the new line.
    EXPECT_EQ(memo.GetText(), "no line end\r\nnext");
    // Index 9 is past the end of the two lines, so Insert appends.
    memo.Lines().Insert(9, QStringLiteral("last"));
    EXPECT_EQ(AllLines(memo.Lines()), (QStringList{"no line end", "next", "last"}));
}

TEST(MemoStrings, SetTextWithTheSameTextDoesNothing)
{
    TTestMemo memo;
    TStrings& lines = memo.Lines();
    // LF, CR LF and a lone CR all become CR LF, and setting the text leaves no undo step.
    lines.SetText(QStringLiteral("a\nb\r\nc\rd"));
    EXPECT_EQ(memo.GetText(), "a\r\nb\r\nc\r\nd");
    EXPECT_FALSE(memo.CanUndo());
    memo.ReplaceSelection("x");
    memo.Undo();
    ASSERT_TRUE(memo.CanRedo());
    const int changes = memo.Changes;
    memo.TextChanges.clear();

    lines.SetText(QStringLiteral("a\r\nb\nc\n\rd")); // the same text once its line ends are CR LF
    // Equal text changes nothing: redo stays available and the change count and change log stay as
    // they were.
    EXPECT_TRUE(memo.CanRedo());
    EXPECT_EQ(memo.Changes, changes);
    EXPECT_TRUE(memo.TextChanges.empty());

    // Different text replaces the old text and drops the redo step.
    lines.SetText(QStringLiteral("other"));
    EXPECT_EQ(memo.GetText(), "other");
    EXPECT_FALSE(memo.CanRedo());
}

TEST(MemoStrings, ClearAndAddStringsReplaceTheTextAndEmptyTheUndoLog)
{
    TTestMemo memo;
    memo.ReplaceSelection("old text");
    // Clear empties both the text and the undo stack.
    memo.Lines().Clear();
    EXPECT_EQ(memo.TextLength(), 0);
    EXPECT_FALSE(memo.CanUndo());
    EXPECT_EQ(memo.GetUndoStack()->Count(), 0);

    memo.ReplaceSelection("replaced");
    TStringList source;
    source.Add(QStringLiteral("one"));
    source.Add(QStringLiteral("two"));
    // The text "replaced" is gone: AddStrings replaced it, and nothing is left to undo.
    memo.Lines().AddStrings(source);
    EXPECT_EQ(memo.GetText(), "one\r\ntwo\r\n");
    EXPECT_FALSE(memo.CanUndo());
    memo.Lines().Assign(source);
    EXPECT_EQ(AllLines(memo.Lines()), (QStringList{"one", "two"}));
}

TEST(MemoStrings, StreamsAndUpdatesGoToTheEditor)
{
    TTestMemo memo;
    TMemoryStream in;
    in.WriteBuffer("x\ny\rz", 5);
    in.SetPosition(0);
    // A lone LF and a lone CR both load as CR LF, and saving writes the editor's text as it
    // stands.
    memo.Lines().LoadFromStream(in);
    EXPECT_EQ(memo.GetText(), "x\r\ny\r\nz");
    TMemoryStream out;
    memo.Lines().SaveToStream(out);
    EXPECT_EQ(std::string(out.Memory(), std::size_t(out.Size())), "x\r\ny\r\nz");

    memo.Lines().BeginUpdate();
    // Painting stays off from BeginUpdate until EndUpdate.
    EXPECT_FALSE(memo.PaintingEnabled());
    memo.Lines().EndUpdate();
    EXPECT_TRUE(memo.PaintingEnabled());
}

TEST(MemoStrings, WrappedViewAddressesLogicalLines)
{
    TTestMemo memo;
    memo.ReplaceSelection(Repeated(3000, 'p', "\r\nshort\r\n") + Repeated(2100, 'q'));
    TSyntaxMemoStrings& lines = memo.Lines();
    EXPECT_EQ(lines.Count(), 5); // records: 2047, 954, "short", 2047, 53
    memo.WordWrap = true;
    // The count drops to logical lines only once the view is set to wrapped.
    lines.WrappedView = true;
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Strings(0), QString(3000, u'p'));
    EXPECT_EQ(lines.Strings(1), "short");
    EXPECT_EQ(lines.Strings(2), QString(2100, u'q'));

    memo.SetSelection(1, 2);
    lines.SetStrings(1, QStringLiteral("long enough"));
    EXPECT_EQ(lines.Strings(1), "long enough");
    EXPECT_EQ(std::pair(memo.SelStart(), memo.SelEnd()), std::pair(1, 2)); // kept
    memo.WordWrap = false; // the flag alone does not make the view wrapped
    EXPECT_EQ(lines.Count(), 5);
}
