// The parser repository over the main window's seven default file filters.
#include "language_list.h"

#include "editor/document/syntax_memo_error.h"
#include "routines/registry_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(ParserRepository, AFileFindsTheParserOfTheFilterThatListsItsExtension)
{
    // The lookup functions below answer from the parsers this object holds, as the pointer
    // comparisons with languages.Parsers show.
    TLanguageList languages;
    const struct {
        const char* file;
        int parser;
    } cases[] = {
        {"X.HTM", 0},
        {"style.css", 0},
        {"/srv/www.d/index.PHP3", 0},
        {"notes.txt", 1},
        {"unit.pas", 2},
        {"main.cpp", 3},
        {"q.sql", 6},
        // Extensions that are only the start of a listed one match nothing.
        {"a.c", -1},
        {"a.h", -1},
        {"a.p", -1},
        {"a.as", -1},
        {"a.xyz", -1},
        {"Makefile", -1},
    };
    // ParserIndexForFile keeps -1 for an unlisted extension, and streaming c.file names the
    // failing case.
    for (const auto& c : cases)
        EXPECT_EQ(ParserIndexForFile(QString::fromLatin1(c.file)), c.parser) << c.file;

    // The Def variant never leaves a file without a parser: where ParserIndexForFile gives -1, it
    // falls back to the plain-text parser at index 1.
    EXPECT_EQ(ParserIndexForFileDef(QStringLiteral("a.xyz")), 1);
    EXPECT_EQ(ParserForFile(QStringLiteral("a.xyz")), languages.Parsers[1].get());
    EXPECT_EQ(ParserForFile(QStringLiteral("a.HTML")), languages.Parsers[0].get());
    // The lower-case "web documents" still finds index 0, so names compare without regard to case.
    EXPECT_EQ(IndexOfParser(QStringLiteral("web documents")), 0);
    EXPECT_EQ(ParserByName(QStringLiteral("Java Documents")), languages.Parsers[5].get());
    // Seven parsers occupy indices 0 to 6, and index 7 gives null instead of failing.
    EXPECT_EQ(ParserByIndex(7), nullptr);
    EXPECT_EQ(PlainParserIndex(), 1);
    EXPECT_EQ(WebParser(), languages.Parsers[0].get());
}

TEST(ParserRepository, WithoutAPlainTextParserUnlistedFilesGetTheWebParser)
{
    // With the argument 1 the list has no plain-text parser, as the -1 and null below show, so the
    // fallback for unlisted files becomes index 0.
    TLanguageList languages(1);
    EXPECT_EQ(PlainParserIndex(), -1);
    EXPECT_EQ(PlainParser(), nullptr);
    EXPECT_EQ(ParserIndexForFileDef(QStringLiteral("a.xyz")), 0);
    // A parser named "Plain Documents" is taken wherever it stands.
    TStubParser plain;
    plain.Settings().Name = QStringLiteral("Plain Documents");
    // The lookup goes by Settings().Name, not by the key "Plain", and the stub lands at index 1
    // once added.
    ParserList()->AddObject(QStringLiteral("Plain"), &plain);
    EXPECT_EQ(ParserIndexForFileDef(QStringLiteral("a.xyz")), 1);
}

// Filter names map to a default extension with its leading dot; an unknown name, or a position
// past the seventh filter, gives an empty string.
TEST(ParserRepository, DefaultExtensionsAndEditableFiles)
{
    TLanguageList languages;
    EXPECT_EQ(DefaultExtForFilter(QStringLiteral("Web Documents")), QStringLiteral(".html"));
    EXPECT_EQ(DefaultExtForFilter(QStringLiteral("No Documents")), QString());
    EXPECT_EQ(DefaultExtAt(1), QStringLiteral(".txt"));
    EXPECT_EQ(DefaultExtAt(7), QString());

    // IsEditableFile answers from the extensions set here out of the edit-file filter text, so
    // this call must come before the checks.
    SetEditableExts(AppSettings()->EditFileFilters()->Text());
    for (const char* name : {"a.htm", "A.HTM", "dir/b.Css", "Makefile", "x.sql"})
        EXPECT_TRUE(IsEditableFile(QString::fromLatin1(name))) << name;
    // b.htmx is rejected, so a listed .htm does not match longer extensions that begin with it.
    for (const char* name : {"a.c", "a.h", "a.exe", "b.htmx"})
        EXPECT_FALSE(IsEditableFile(QString::fromLatin1(name))) << name;
    ParserList(1);
    EXPECT_FALSE(IsEditableFile(QStringLiteral("a.htm"))) << "cleared with the list";
}

TEST(ParserRepository, ALineWithoutEqualsIsNoFilter)
{
    TLanguageList languages;
    // The inserted line has no '=', so the extension lookups skip it: unit.pas and notes.txt keep
    // their indices, and DefaultExtAt keeps its positions.
    AppSettings()->EditFileFilters()->Insert(1, QStringLiteral("Broken *.pas;*.txt[zzz]"));
    EXPECT_EQ(ParserIndexForFile(QStringLiteral("unit.pas")), 2);
    EXPECT_EQ(ParserIndexForFile(QStringLiteral("notes.txt")), 1);
    // Counted as the file dialogs count their filters.
    EXPECT_EQ(DefaultExtAt(1), QStringLiteral(".txt"));
    EXPECT_EQ(DefaultExtAt(2), QStringLiteral(".pas"));
    EXPECT_EQ(DefaultExtAt(6), QStringLiteral(".sql"));
    EXPECT_EQ(DefaultExtAt(7), QString());
}

// Records how the repository calls the stored-settings entries.
class TRecordingParser : public TStubParser {
public:
    // Recording RegistryKey and UseRegistry inside the call shows what the repository set on the
    // parser just before saving.
    void SaveToRegistry() override
    {
        Calls.push_back(QStringLiteral("save %1 %2").arg(RegistryKey).arg(UseRegistry));
    }
    // The call is recorded before the throw, so a failing load still counts as one call.
    void LoadFromRegistry(bool UseOwnKey, const QString& KeyPath) override
    {
        Calls.push_back(QStringLiteral("load %1 %2").arg(KeyPath).arg(UseOwnKey));
        if (!Fault.isEmpty())
            throw ESyntaxMemo(Fault);
    }
    QStringList Calls;
    // When set, loading fails with this message.
    QString Fault;
};

// The null "none" entry must be passed over. Each real parser gets one save with UseRegistry true
// (printed 1) and one load with UseOwnKey false (0), both under the same key. UseRegistry is false
// again once saving is over.
TEST(ParserRepository, ParserSettingsAreKeptUnderTheMainFormsKey)
{
    TRecordingParser a;
    TRecordingParser b;
    TStringList list;
    list.AddObject(QStringLiteral("a"), &a);
    list.AddObject(QStringLiteral("none"), nullptr);
    list.AddObject(QStringLiteral("b"), &b);
    const QString key = QStringLiteral("Software\\Tarnwick Software\\Halyard FTP 5\\Main Form\\Parsers\\");
    SaveParserSettings(list);
    LoadParserSettings(list);
    for (const TRecordingParser* parser : {&a, &b}) {
        EXPECT_EQ(parser->Calls, (QStringList{QStringLiteral("save %1 1").arg(key), QStringLiteral("load %1 0").arg(key)}));
        EXPECT_FALSE(parser->UseRegistry) << "allowed for the save only";
    }
}

// LoadParserSettings catches each load's ESyntaxMemo and keeps its message in list order. It goes
// on to the next parser, so b still loads between two failures.
TEST(ParserRepository, SettingsThatDoNotReadStopNoOtherParserAndAreNamed)
{
    TRecordingParser a;
    TRecordingParser b;
    TRecordingParser c;
    a.Fault = QStringLiteral("a unreadable");
    c.Fault = QStringLiteral("c unreadable");
    TStringList list;
    for (TRecordingParser* parser : {&a, &b, &c})
        list.AddObject(QString(), parser);
    EXPECT_EQ(LoadParserSettings(list), (QStringList{QStringLiteral("a unreadable"), QStringLiteral("c unreadable")}));
    for (const TRecordingParser* parser : {&a, &b, &c})
        EXPECT_EQ(parser->Calls.size(), 1);
    a.Fault.clear();
    c.Fault.clear();
    // Once the faults are cleared, the same list loads without messages.
    EXPECT_TRUE(LoadParserSettings(list).isEmpty());
}

} // namespace
