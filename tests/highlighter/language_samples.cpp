// The language samples of the highlighter's tests.
#include "language_samples.h"

#include <QFile>
#include <QString>
#include <stdexcept>

namespace {

// Reads a whole sample from the HFTP_TEST_SAMPLES folder as raw bytes; a file that cannot be
// opened throws std::runtime_error carrying only its name, so a missing sample stops the tests
// instead of yielding empty text.
std::string SampleFile(const char* Name)
{
    QFile file(QStringLiteral(HFTP_TEST_SAMPLES "/") + QLatin1String(Name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(Name);
    return file.readAll().toStdString();
}

} // namespace

std::vector<std::pair<const char*, std::string>> LanguageSamples()
{
    // Each call reads every file again; the C text inline packs a spliced directive, a multi-line
    // block comment, a backslash-continued line comment and a delimited raw string.
    return {{"parserHTML", SampleFile("sample.html")},
            {"parserPlainText", SampleFile("sample.txt")},
            {"parserPascal", SampleFile("sample.pas")},
            {"parserANSIC", "#include <stdio.h>\n/* block\n   comment */\n  #define TWICE(x) \\\n"
                            "    ((x) * 2) /* doubled\n  here */\nint main(void) {\n  char c = '\\'';\n"
                            "  printf(\"%d\\n\", 0x1Fu + 1e-9f); // line \\\n  goes on\n"
                            "  auto s = R\"x(raw )\" \\\n  text)x\";\n  return 0;\n}\n"},
            {"parserVB", SampleFile("sample.bas")},
            {"parserJava", SampleFile("Sample.java")},
            {"parserSQL", SampleFile("sample.sql")}};
}
