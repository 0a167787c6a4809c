// Fuzz target: any bytes as a listing go through detection, all four parsers and the date readers
// without a crash, with at most four fields per line, every name kept byte for byte and DOS dates
// read as bytes as they are read as text; read as a listing file they give at most one entry a
// line, each name again a piece of the bytes and none that could lead out of the listed folder.
#include "ftp/listing/dir_info_list.h"
#include "ftp/listing/listing_columns.h"
#include "ftp/listing/listing_date.h"
#include "ftp/listing/listing_file.h"
#include "ftp/listing/listing_format.h"
#include "ftp/listing/listing_texts.h"
#include "platform/rtl/streams.h"
#include "platform/system/name_encoding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TStringList lines;
    lines.SetText(DecodeName(bytes));
    const TListingFormat format = DetectListingFormat(lines);
    if (format < lfUnknown || format > lfWebStar)
        std::abort();
    const TDateTime now = Now();
    TFtpDirInfoList fields;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines.Strings(i);
        for (auto parse : {&TFtpDirInfoList::ParseStandardUnix, &TFtpDirInfoList::ParseAppleUnix,
                           &TFtpDirInfoList::ParseWebStar, &TFtpDirInfoList::ParseDos}) {
            (fields.*parse)(line);
            if (fields.Count() > 4)
                std::abort();
            // A name is a piece of the line (unless it repeats the date): its bytes come back unchanged.
            const QString name = fields.GetEntryName();
            if (name != fields.GetDate() && !EncodeName(line).contains(EncodeName(name)))
                std::abort();
            ParseListingDate(fields.GetDate(), now);
        }
        ParseListingDate(line, now);
        MonthNumber(line);
        // DOS date and time columns of the usual form, read as bytes, give what the text reader
        // gives them (the bytes of a listing are read as Latin-1 characters where dates are read).
        const QByteArray lineBytes = EncodeName(line);
        TBasicListingColumns<QByteArrayView> columns(lineBytes);
        if (columns.Next()) {
            const QByteArrayView date = columns.Text();
            TDateTime read;
            if (columns.Next() && ReadUsualDosDate(date, columns.Text(), read) &&
                read != ParseListingDate(QString::fromLatin1(date) + u' ' + QString::fromLatin1(columns.Text()), now))
                std::abort();
        }
    }

    TMemoryStream stream;
    stream.Write(bytes.constData(), bytes.size());
    stream.SetPosition(0);
    TListingTexts texts;
    TListingFile listing;
    listing.LoadFromStream(stream, texts, now);
    const std::vector<TFtpDirInfo>& entries = listing.Entries();
    if (qsizetype(entries.size()) > listing.LineCount())
        std::abort();
    for (const auto& entry : entries) {
        // No name leads out of the listed folder.
        const QString name = entry.Name(texts);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
            name.contains(QChar(0)))
            std::abort();
        if (!bytes.contains(EncodeName(name)))
            std::abort();
    }
    return 0;
}
