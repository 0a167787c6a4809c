// The seven language parsers of the main window, made from the embedded parser images.
#include "highlighter/language_parsers.h"

#include "highlighter/syntax_memo_parser.h"

#include "platform/rtl/streams.h"

#include <QResource>
#include <memory>

const std::array<TLanguageParserImage, 7> LanguageParserImages{{
    {"parserHTML", ":/parsers/html.parser", "Web Documents"},
    {"parserPlainText", ":/parsers/plain_text.parser", "Text Documents"},
    {"parserPascal", ":/parsers/pascal.parser", "Object Pascal Documents"},
    {"parserANSIC", ":/parsers/ansi_c.parser", "ANSI C Documents"},
    {"parserVB", ":/parsers/visual_basic.parser", "Visual Basic Documents"},
    {"parserJava", ":/parsers/java.parser", "Java Documents"},
    {"parserSQL", ":/parsers/sql.parser", "PL/SQL Documents"},
}};

std::vector<TSyntaxMemoParser*> CreateLanguageParsers(TComponent* Owner)
{
    std::vector<TSyntaxMemoParser*> parsers;
    for (const TLanguageParserImage& image : LanguageParserImages) {
        const QString name = QString::fromLatin1(image.Resource);
        if (!QResource(name).isValid())
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\"").arg(name));
        auto parser = std::make_unique<TSyntaxMemoParser>(Owner);
        parser->Name = QString::fromLatin1(image.ComponentName);
        // The images are stored as they are, so this gives the program's own bytes, not a copy.
        parser->ReadFromFormDeferred(QString::fromLatin1(image.LanguageName),
                                     [name] { return QResource(name).uncompressedData(); });
        parser->Loaded();
        parsers.push_back(parser.release());
    }
    return parsers;
}
