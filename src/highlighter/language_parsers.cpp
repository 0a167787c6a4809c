// The seven language parsers of the main window, made from the embedded parser images.
#include "highlighter/language_parsers.h"

#include "highlighter/syntax_memo_parser.h"

#include "platform/rtl/streams.h"

#include <QResource>
#include <memory>

const std::array<TLanguageParserImage, 7> LanguageParserImages{{
    {"parserHTML", ":/parsers/html.parser"},
    {"parserPlainText", ":/parsers/plain_text.parser"},
    {"parserPascal", ":/parsers/pascal.parser"},
    {"parserANSIC", ":/parsers/ansi_c.parser"},
    {"parserVB", ":/parsers/visual_basic.parser"},
    {"parserJava", ":/parsers/java.parser"},
    {"parserSQL", ":/parsers/sql.parser"},
}};

std::vector<TSyntaxMemoParser*> CreateLanguageParsers(TComponent* Owner)
{
    std::vector<TSyntaxMemoParser*> parsers;
    for (const TLanguageParserImage& image : LanguageParserImages) {
        const QResource resource(QString::fromLatin1(image.Resource));
        if (!resource.isValid())
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\"").arg(QLatin1String(image.Resource)));
        // The embedded bytes themselves where they are stored as they are.
        const QByteArray bytes =
            resource.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()))
                : resource.uncompressedData();
        auto parser = std::make_unique<TSyntaxMemoParser>(Owner);
        parser->Name = QString::fromLatin1(image.ComponentName);
        parser->ReadFromFormDeferred(bytes);
        parser->Loaded();
        parsers.push_back(parser.release());
    }
    return parsers;
}
