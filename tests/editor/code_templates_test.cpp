// Code templates: the macro list, the trigger key and the pick list, the template file and the
// template stream.
#include "editor/templates/code_templates.h"
#include "editor/widgets/macro_pick_list.h"
#include "editor/document/syntax_memo_error.h"
#include "editor/document/table_stream.h"
#include "foreign_object.h"
#include "golden.h"
#include "macro_editor.h"

#include "support/qt_printers.h"
#include "support/random_cases.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <random>

using namespace win;

namespace {

// Collects the names in the order Macros() keeps them, so a test can check the stored order and
// the stored spelling of each name.
QByteArrayList NamesOf(const TMacroKeywords& Macros)
{
    QByteArrayList names;
    for (const TMacroKeywords::TMacro& macro : Macros.Macros())
        names.append(macro.Name);
    return names;
}

// Templates with a recorded expansion.
struct TExpandingTemplates : TCodeTemplates {
    // Filled by OnExpand in call order, so a test can check that each trigger expanded exactly
    // once and with which name and body.
    QByteArrayList names;
    QByteArrayList bodies;

    TExpandingTemplates()
    {
        // The bodies are given with "\r\n" line ends, while the tests below expect each expanded
        // body with "\r" only.
        AddMacro("for", "for loop", 0, "for (|;;)\r\n{\r\n}");
        AddMacro("foreach", "each item", 0, "foreach");
        AddMacro("if", "", 0, "if (|) then");
        AddMacro("while", "while loop", 0, "while");
        // The handler checks that the sender is this object and records the name and body it was
        // given.
        OnExpand = [this](TObject* Sender, const QByteArray& Name, QByteArray& Body) {
            EXPECT_EQ(Sender, this);
            names.append(Name);
            bodies.append(Body);
        };
    }
};

// Sends Ctrl+J, which expands with the TriggerKey these templates start with. The result is true
// when a template was expanded and false when the pick list opened instead.
bool PressTrigger(TMacroKeywords& Macros, TTestMacroEditor& Editor, bool& Handled)
{
    // Held in a variable because HandleKey takes the key by reference.
    int key = 'J';
    return Macros.HandleKey(Editor, key, Handled, ssCtrl);
}

} // namespace

TEST(CodeTemplates, KeepsMacrosSortedByName)
{
    TCodeTemplates templates;
    templates.AddMacro("While", "w", 0, "a\nb\r\nc");
    templates.AddMacro("Case", "c", 1, "x");
    templates.AddMacro("begin", "b", 0, "y");
    // Names sort without regard to case, so "Case" falls between "begin" and "while".
    EXPECT_EQ(NamesOf(templates), (QByteArrayList{"begin", "Case", "while"}));
    QByteArray body;
    // The lookup ignores case, so "WHILE" finds the macro stored as "while".
    ASSERT_TRUE(templates.GetMacro("WHILE", body));
    // Both "\n" and "\r\n" in "a\nb\r\nc" become "\r".
    EXPECT_EQ(body, "a\rb\rc"); // the editor's line ends
    EXPECT_TRUE(templates.GetMacro("case", body));

    templates.AddMacro("CASE", "new", 0, "z"); // replaces the macro of that name
    // The stored spelling after the replacement is "case", not the "CASE" that was passed.
    EXPECT_EQ(NamesOf(templates), (QByteArrayList{"begin", "case", "while"}));
    // SetMacro finds "begin" without regard to case and changes its description and body in place,
    // so the count stays at 3.
    templates.SetMacro("Begin", "B", "yy");
    ASSERT_EQ(templates.Macros().size(), 3u);
    EXPECT_EQ(templates.Macros()[0].Description, "B");
    templates.DeleteMacro("WHILE");
    // Deleting a name that is not there leaves the list as it was and raises nothing.
    templates.DeleteMacro("missing");
    EXPECT_EQ(NamesOf(templates), (QByteArrayList{"begin", "case"}));
    EXPECT_FALSE(templates.GetMacro("while", body));

    // Names and descriptions fit the stream's short strings.
    templates.AddMacro(QByteArray(300, 'n'), QByteArray(300, 'd'), 0, "b");
    // The 300 bytes are cut to 255, the most a short string's one-byte length can count.
    EXPECT_EQ(templates.Macros().back().Name.size(), 255);
    EXPECT_EQ(templates.Macros().back().Description.size(), 255);
    TCodeTemplates copy;
    // The copies are compared through their stream bytes, which hold every macro, the trigger and
    // the Enabled flag.
    copy.Assign(templates);
    EXPECT_EQ(StreamBytes(copy), StreamBytes(templates));
}

TEST(CodeTemplates, TriggerExpandsTheNameBeforeTheCaret)
{
    TTestMacroEditor editor;
    TExpandingTemplates templates;
    // The caret ends after the typed text, so the trigger reads "FOR" back to the blank before it.
    editor.Type("x = FOR");
    bool handled = false;
    EXPECT_TRUE(PressTrigger(templates, editor, handled));
    EXPECT_TRUE(handled); // ConsumeKey swallows the trigger
    // The name is passed as it was typed, "FOR", not as the stored "for".
    EXPECT_EQ(templates.names, QByteArrayList{"FOR"});
    EXPECT_EQ(templates.bodies, QByteArrayList{"for (|;;)\r{\r}"});
    EXPECT_EQ(templates.PickList(), nullptr);

    // With ConsumeKey false, HandleKey still expands and returns true, but leaves Handled false so
    // the key goes on to the editor.
    templates.ConsumeKey = false;
    editor.Type(" if");
    EXPECT_TRUE(PressTrigger(templates, editor, handled));
    EXPECT_FALSE(handled);
    EXPECT_EQ(templates.names.back(), "if");

    // Other keys, a disabled list or another trigger key do nothing.
    int key = 'J';
    // Shift+J is not the trigger, so nothing expands and names keeps its two entries.
    EXPECT_FALSE(templates.HandleKey(editor, key, handled, ssShift));
    templates.Enabled = false;
    EXPECT_FALSE(PressTrigger(templates, editor, handled));
    templates.Enabled = true;
    // TriggerKey combines a shift flag with a virtual key, and HandleKey matches both against the
    // key and shift state it receives.
    templates.TriggerKey = scAlt | VK_SPACE;
    key = VK_SPACE;
    EXPECT_TRUE(templates.HandleKey(editor, key, handled, ssAlt));
    // Three expansions: "FOR", "if" and "if" again under Alt+Space, with the disabled press adding
    // none.
    EXPECT_EQ(templates.names.size(), 3);
}

TEST(CodeTemplates, PickListOffersTheTemplatesWhenNoNameMatches)
{
    TTestMacroEditor editor;
    TExpandingTemplates templates;
    editor.Type("a fo");
    // Starts true to show that HandleKey clears it when it opens the list rather than expanding.
    bool handled = true;
    // "fo" is no template's full name, so nothing expands and the list opens.
    EXPECT_FALSE(PressTrigger(templates, editor, handled));
    EXPECT_FALSE(handled);
    EXPECT_EQ(templates.TypedPrefix, "fo");
    EXPECT_TRUE(templates.names.isEmpty());

    auto* list = dynamic_cast<TMacroPickList*>(templates.PickList());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->parentWidget(), &editor.widget);
    // The list shows one row for each template, not only the rows that match "fo".
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentRow(), 0); // "for", the first name holding "fo"
    // A row is the description, a tab and the name; an empty description leaves the tab first.
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("\tif"));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("for loop\tfor"));
    // For example, the width is the widest description plus the widest name plus 48 pixels.
    EXPECT_EQ(list->width(), list->WidestDescription() + list->WidestName() + 48);
    // Characters 2 to 4 of "a fo" are selected, so an accepted template takes the place of the
    // prefix.
    EXPECT_EQ(editor.memo.SelStart(), 2); // the typed "fo" will be replaced
    EXPECT_EQ(editor.memo.SelEnd(), 4);
    EXPECT_EQ(editor.opened, 1);

    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(editor.closed, 1);
    // Escape leaves the text alone and collapses the selection to the end of the prefix, at 4.
    EXPECT_EQ(editor.memo.GetText(), "a fo");
    EXPECT_EQ(editor.memo.SelStart(), 4);
    EXPECT_EQ(editor.memo.SelEnd(), 4);
    EXPECT_TRUE(templates.names.isEmpty());
}

TEST(CodeTemplates, PickListSearchesAndAccepts)
{
    TTestMacroEditor editor;
    TExpandingTemplates templates;
    editor.Type("x wh");
    bool handled = false;
    PressTrigger(templates, editor, handled);
    auto* list = dynamic_cast<TMacroPickList*>(templates.PickList());
    ASSERT_NE(list, nullptr);
    // Row 3 is "while", the first name holding the typed "wh".
    EXPECT_EQ(list->currentRow(), 3);

    const struct {
        char typed;
        const char* search;
        int row;
    } steps[] = {
        {'f', "f", 0},    {'o', "fo", 0}, {'r', "for", 0},
        {'e', "fore", 1}, {'i', "i", 2}, // no name starts with "forei": the search starts again at "i"
        {'q', "", 2},                    // nothing starts with "q" either: dropped
        {'W', "W", 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        // The keys go to the list, not to the editor, so the editor's text stays "x wh".
        QTest::keyClick(list, s.typed);
        EXPECT_EQ(list->SearchText(), s.search);
        EXPECT_EQ(list->currentRow(), s.row);
    }
    // "Wf" matches no name, so the search starts again at "f" and row 0, "for", is selected.
    QTest::keyClick(list, 'f');
    EXPECT_EQ(list->currentRow(), 0);
    // "for" does not hold the typed "wh": the selection collapses before the body comes.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    // An expansion accepted from the list reports an empty name.
    EXPECT_EQ(templates.names, QByteArrayList{QByteArray()});
    EXPECT_EQ(templates.bodies, QByteArrayList{"for (|;;)\r{\r}"});
    // The caret stays at 4, after the typed "wh", because the selection over it was collapsed.
    EXPECT_EQ(editor.memo.SelStart(), 4);
    EXPECT_EQ(editor.memo.SelEnd(), 4);

    // A new list each time, unless told to keep it.
    templates.RecreatePickList = false;
    // With RecreatePickList false, the second trigger shows the same widget again, still with one
    // row for each template.
    PressTrigger(templates, editor, handled);
    auto* kept = dynamic_cast<TMacroPickList*>(templates.PickList());
    PressTrigger(templates, editor, handled);
    EXPECT_EQ(templates.PickList(), kept);
    EXPECT_EQ(kept->count(), 4);
    // Accept expands the row the kept list has selected, which adds a second recorded expansion.
    kept->Accept();
    EXPECT_EQ(templates.names.size(), 2);
}

TEST(CodeTemplates, PickListPlacement)
{
    const QSize editor(400, 300);
    const struct {
        const char* name;
        QRect caretLine;
        QSize list;
        QPoint at;
    } cases[] = {
        {"below the caret's line", {40, 30, 1, 15}, {100, 97}, {40, 45}},
        {"above it near the bottom", {40, 250, 1, 15}, {100, 97}, {40, 153}},
        {"left of the right edge", {350, 30, 1, 15}, {100, 97}, {276, 45}},
        {"exactly fitting", {300, 188, 1, 15}, {100, 97}, {300, 203}},
    };
    // Traced against the 400x300 editor: below the line, 30+15 gives y 45; near the bottom, 265+97
    // is past 300, so the list goes above at 250-97=153; at the right, 350+100 is past 400, so x
    // moves left to 276; at 300,203 the list ends exactly at 400,300 and stays there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TMacroPickList::Placement(c.caretLine, c.list, editor), c.at);
    }
}

TEST(CodeTemplates, FileReadsBackWhatWasWritten)
{
    TCodeTemplates templates;
    templates.AddMacro("for", "for loop", 0, "for i := 0 to n do\rbegin\r  |\rend;");
    templates.AddMacro("if", "", 0, "if | then");
    templates.AddMacro("empty", "no body", 0, "");
    templates.AddMacro("blank", "blank lines", 0, "\r\rx\r");
    const QByteArray golden = GoldenBytes("sample_templates.tpl");
    // ToText must match the golden file byte for byte.
    EXPECT_EQ(templates.ToText(), golden);

    const QString file = testRunFolder() + "/codetpl.tpl";
    templates.SaveToFile(file);
    TCodeTemplates copy;
    copy.LoadFromFile(file);
    // Loading the saved file gives back the same stream bytes as the original.
    EXPECT_EQ(StreamBytes(copy), StreamBytes(templates));

    // Saving replaces the whole file.
    copy.Clear();
    copy.AddMacro("only", "one", 0, "x");
    copy.SaveToFile(file);
    // Loading replaces the four macros already held rather than merging with them, so only "only"
    // remains.
    templates.LoadFromFile(file);
    EXPECT_EQ(NamesOf(templates), QByteArrayList{"only"});

    // The folder does not exist, so the file cannot be created and EFCreateError is raised.
    EXPECT_THROW(templates.SaveToFile(testRunFolder() + "/missing/codetpl.tpl"), EFCreateError);
    try {
        templates.LoadFromFile(testRunFolder() + "/none.tpl");
        ADD_FAILURE() << "loaded";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message,
                  QStringLiteral("Cannot open file \"%1/none.tpl\" for reading").arg(testRunFolder()));
    }
    // A load that fails leaves the macros loaded before it in place.
    EXPECT_EQ(NamesOf(templates), QByteArrayList{"only"});
}

TEST(CodeTemplates, FileParsing)
{
    const struct {
        const char* name;
        QByteArray text;
        std::vector<TMacroKeywords::TMacro> macros;
    } cases[] = {
        {"no description", "[ For ]\r\nbody\r\n", {{"for", "", "body"}}},
        {"blanks around name and description", "[ a  |  the a  ]\r\nx", {{"a", "the a", "x"}}},
        {"text before the first header is skipped",
         "junk\r\n[a | d]\r\nx\r\n[b | e]\r\n\r\ny\r\n\r\n",
         {{"a", "d", "x"}, {"b", "e", "\ry\r"}}},
        {"LF line ends", "[a | d]\nx\ny\n[b]\n", {{"a", "d", "x\ry"}, {"b", "", ""}}},
        {"a header without its bracket", "[a | d\r\nbody", {{"a", "d", "body"}}},
        {"a body line starting with [ starts a template",
         "[a]\r\nx\r\n[y] = 1\r\n",
         {{"a", "", "x"}, {"y", "", " = 1"}}},
        {"a description ends at ]", "[a | x]y]\r\nb", {{"a", "x", "y]\rb"}}},
        {"a name ends at a single ] or |", "[a|b | d]\r\n[c]d | e]\r\n",
         {{"a", "b | d", ""}, {"c", "", "d | e]"}}},
        {"a doubled ] or | in a name is one of them", "[ ]]a||b]] | d]\r\nx", {{"]a|b]", "d", "x"}}},
        {"a duplicate name replaces the earlier", "[a]\r\n1\r\n[A]\r\n2", {{"a", "", "2"}}},
        {"nothing", "", {}},
    };
    // Each case loads into a fresh object and is compared in the sorted order Macros() keeps. For
    // example, "[b | e]\r\n\r\ny\r\n\r\n" gives the body "\ry\r": the last line end before the end
    // of the text is dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCodeTemplates templates;
        templates.LoadFromText(c.text);
        ASSERT_EQ(templates.Macros().size(), c.macros.size());
        for (std::size_t i = 0; i < c.macros.size(); ++i) {
            EXPECT_EQ(templates.Macros()[i].Name, c.macros[i].Name);
            EXPECT_EQ(templates.Macros()[i].Description, c.macros[i].Description);
            EXPECT_EQ(templates.Macros()[i].Body, c.macros[i].Body);
        }
    }
}

// Whatever a name, a body or a description holds, the file gives back the same templates: lines
// that look like headers included.
TEST(CodeTemplates, AnyTemplateSurvivesTheFile)
{
    const struct {
        QByteArray name;
        QByteArray description;
        QByteArray body;
    } fixed[] = {
        {"t0", "array", "var a =\r[1, 2, 3];"},
        {"t1", "", "["},
        {"t2", "", "[]"},
        {"t3", "", "[]x\r[[y]]"},
        {"t4", "", "[b | c]\r[d]"},
        {"t5", "", "x\r[\r"},
        {"t6", "", "\r\r[\r\r"},
        {"t7", "", " [indented"},
        {"t8", "", "]\r|"},
        {"t9", "a]b", "b"},
        {"t10", "]]", ""},
        {"t11", "[x] | y]", "[x]"},
        {"a]b", "d", "x"},
        {"a|b", "", ""},
        {"]", "d", "x"},
        {"]x", "", "y"},
        {"|", "", ""},
        {"x |", "]", "|"},
        {"a || b]]", "d]", "[b]"},
        {"[]", "", ""},
        {"[", "[", "["},
    };
    // Random names, bodies and descriptions made of the characters the format gives a meaning.
    std::mt19937 random(20261212);
    // The four characters the format gives a meaning, plus "x" and the line end "\r".
    const QByteArray alphabet("[]| x\r");
    const auto randomText = [&](bool Lines) {
        QByteArray text;
        const int length = int(random() % 12);
        for (int i = 0; i < length; ++i) {
            const char c = alphabet[int(random() % std::uint32_t(alphabet.size()))];
            // Only bodies may hold line ends; in names and descriptions a drawn "\r" becomes "x".
            text += Lines || c != '\r' ? c : 'x';
        }
        return text;
    };
    // Round 0 writes the fixed templates above; every other round writes up to four random ones.
    for (int round = 0; round < randomCaseCount(200); ++round) {
        TCodeTemplates templates;
        int n = 0;
        if (round == 0) {
            for (const auto& f : fixed)
                templates.AddMacro(f.name, f.description, 0, f.body);
        } else {
            for (int i = int(random() % 4); i >= 0; --i) {
                // Blanks around a name are not part of it.
                const QByteArray name = randomText(false).trimmed();
                // A name that trims to empty gets a numbered "t" name instead. Each description is
                // wrapped in "d" so it never begins or ends with a blank, which the parser would
                // trim.
                templates.AddMacro(name.isEmpty() ? "t" + QByteArray::number(n++) : name,
                                   "d" + randomText(false) + "d", 0, randomText(true));
            }
        }
        TCodeTemplates copy;
        copy.LoadFromText(templates.ToText());
        // On a mismatch, the text form is printed so the failing input can be seen.
        ASSERT_EQ(copy.Macros().size(), templates.Macros().size()) << templates.ToText().toStdString();
        for (std::size_t i = 0; i < templates.Macros().size(); ++i) {
            EXPECT_EQ(copy.Macros()[i].Name, templates.Macros()[i].Name);
            EXPECT_EQ(copy.Macros()[i].Description, templates.Macros()[i].Description)
                << templates.ToText().toStdString();
            EXPECT_EQ(copy.Macros()[i].Body, templates.Macros()[i].Body) << templates.ToText().toStdString();
        }
    }
}

TEST(CodeTemplates, StreamHoldsTheMacrosAndTheTrigger)
{
    TCodeTemplates templates;
    templates.AddMacro("if", "", 0, "if |");
    templates.AddMacro("do", "loop", 0, "do\rx");
    templates.TriggerKey = scCtrl | scShift | VK_SPACE;
    templates.Enabled = false;

    TMemoryStream expected;
    // Expected layout: the count, then for each macro in sorted order ("do" before "if") its name
    // and description as short strings and its body as a long string, then the trigger and
    // Enabled.
    WriteInteger(expected, 2);
    WriteShortString(expected, "do");
    WriteShortString(expected, "loop");
    WriteLongString(expected, "do\rx");
    WriteShortString(expected, "if");
    WriteShortString(expected, "");
    WriteLongString(expected, "if |");
    // The trigger is written as its key text, not as its number.
    WriteLongString(expected, "Shift+Ctrl+Space");
    WriteInteger(expected, 0);
    const QByteArray bytes = StreamBytes(templates);
    EXPECT_EQ(bytes, QByteArray(expected.Memory(), qsizetype(expected.Size())));

    TCodeTemplates copy;
    TBytesStream stream(bytes);
    copy.LoadFromStream(stream);
    EXPECT_EQ(copy.TriggerKey, scCtrl | scShift | VK_SPACE);
    EXPECT_FALSE(copy.Enabled);
    EXPECT_EQ(StreamBytes(copy), bytes);
    // Every shorter prefix of the bytes must fail to load.
    ExpectEveryTruncationFails<TCodeTemplates>(bytes);
    TBytesStream huge(QByteArray("\0\0\0\x10", 4));
    // A count far larger than the bytes after it makes the load raise EReadError.
    EXPECT_THROW(copy.LoadFromStream(huge), EReadError);

    TForeign foreign;
    try {
        // Assign from a class it does not know raises an Exception naming both classes.
        copy.Assign(foreign);
        ADD_FAILURE() << "assigned";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Cannot assign TForeign to TCodeTemplates"));
    }
}
