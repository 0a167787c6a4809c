// The parser images the host program compiles while the project builds: the embedded image reads
// into a parser that writes it back byte for byte, equals what compiling the script here gives,
// and tokenizes; the program's failures leave no image behind.
#include "table_builder.h"

#include "editor/language/sm_settings.h"
#include "highlighter/syntax_memo_parser.h"

#include "platform/rtl/streams.h"

#include "support/qt_printers.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace {

// Reads the whole resource or file; one that does not open is reported as a failure and gives an
// empty array, which then fails the size check below.
QByteArray Resource(const QString& Name)
{
    QFile file(Name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Name.toStdString();
    return file.readAll();
}

// The image goes through WriteData into a memory stream, and exactly Size bytes are copied out, so
// two images can be compared byte for byte.
QByteArray WrittenProperty(const TSyntaxMemoParser& Parser)
{
    TMemoryStream stream;
    Parser.WriteData(stream);
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.Size()));
}

// The bytes are written into a fresh stream, which is rewound before ReadData; without
// SetPosition(0) the read would start past the end of the data.
void LoadProperty(TSyntaxMemoParser& Parser, const QByteArray& Property)
{
    TMemoryStream stream;
    stream.WriteBuffer(Property.constData(), Property.size());
    stream.SetPosition(0);
    Parser.ReadData(stream);
}

struct TCompilerRun {
    int ExitCode;
    QString Errors;
};

// Runs the program built as HFTP_PARSERCC and collects its exit code and its standard error. A run
// still going after 60 seconds counts as a failure.
TCompilerRun RunCompiler(const QStringList& Arguments)
{
    QProcess process;
    process.start(HFTP_PARSERCC, Arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(ParserImages, EmbeddedImageReadsAndWritesBackByteForByte)
{
    const QByteArray embedded = Resource(":/parsers/every_section.parser");
    ASSERT_GT(embedded.size(), 6);
    EXPECT_EQ(embedded.left(2), QByteArray("\x33\x00", 2)); // version 51

    TSyntaxMemoParser loaded;
    LoadProperty(loaded, embedded);
    // Writing the loaded parser back must give the exact embedded bytes, so reading loses nothing.
    EXPECT_EQ(WrittenProperty(loaded), embedded);
    EXPECT_EQ(loaded.Settings().Name, "Every Section");
    EXPECT_EQ(loaded.Settings().KeyController().GetCommandName(13), "Copy");

    // Compiling the script here gives the same bytes as the build did.
    TSyntaxMemoParser compiled;
    compiled.SetScript(HFTP_TEST_SCRIPTS "/every_section.syn");
    compiled.CompileScriptFile();
    EXPECT_EQ(WrittenProperty(compiled), embedded);

    // Gaps come back as runs of kind 0, so the texts joined in order rebuild the whole input line.
    const std::vector<TTok> expected{{1, "{ c }"}, {0, " "}, {2, "begin"}, {0, " "}, {3, "'it''s'"}, {0, " "},
                                     {4, "12"},    {0, " "}, {10, "<a"},    {0, " "}, {11, "href"},   {12, ">"},
                                     {0, "x"}};
    EXPECT_EQ(Tokenize(loaded, "{ c } begin 'it''s' 12 <a href>x"), expected);
}

TEST(ParserImages, CompilerProgramWritesOnlyWhatCompiled)
{
    TTempTree tree;
    tree.File("bad.syn", "%%language\rname = 'x'\r  bogus = 1");
    tree.File("good.syn", "%%language name = 'Good'");

    const TCompilerRun bad = RunCompiler({tree.Path("bad.syn"), tree.Path("bad.parser")});
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_TRUE(bad.Errors.contains("** ERROR near line 3, Column 8: Identifier \"bogus\" Unknown"))
        << bad.Errors.toStdString();
    // A script that fails to compile must leave no output file at all, not a partial one.
    EXPECT_FALSE(tree.Exists("bad.parser"));

    // A script that does not exist fails with exit code 1, and so does a run given no output path.
    const TCompilerRun missing = RunCompiler({tree.Path("none.syn"), tree.Path("none.parser")});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_FALSE(tree.Exists("none.parser"));
    EXPECT_EQ(RunCompiler({tree.Path("good.syn")}).ExitCode, 1);

    // Two runs give the same bytes.
    ASSERT_EQ(RunCompiler({tree.Path("good.syn"), tree.Path("one.parser")}).ExitCode, 0);
    ASSERT_EQ(RunCompiler({tree.Path("good.syn"), tree.Path("two.parser")}).ExitCode, 0);
    // Two runs into different files must match, so the output holds nothing that varies between
    // runs.
    EXPECT_EQ(tree.Read("one.parser"), tree.Read("two.parser"));
    TSyntaxMemoParser parser;
    LoadProperty(parser, tree.Read("one.parser"));
    EXPECT_EQ(parser.Settings().Name, "Good");
}

} // namespace
