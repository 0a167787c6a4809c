// Listing files read into entries as bytes: the same entries as the lines read as text and parsed
// one by one, with every kind of line end, long lines and names that are no UTF-8.
#include "ftp/listing/dir_info_list.h"
#include "ftp/listing/listing_date.h"
#include "ftp/listing/listing_file.h"
#include "ftp/listing/listing_texts.h"

#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/system/name_encoding.h"
#include "support/qt_printers.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>
#include <tuple>

namespace {

// The same fixed "now" goes to both readers, so a date without a year resolves alike in each; the
// 0.5 adds half a day to the encoded date.
const TDateTime Noon = EncodeDate(2024, 6, 15) + 0.5;

// Returns the path even when opening fails, which is recorded only as a failed expectation; QFile
// closes on destruction, so the bytes are on disk before a reader opens the file.
QString WriteListing(const QString& name, const QByteArray& bytes)
{
    const QString file = testRunFolder() + "/listing-" + name;
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return file;
}

// An entry as "attributes|size|name|date".
QString Described(const QString& attributes, qint64 size, const QString& name, TDateTime date)
{
    // The first arg call fills %1 to %3 and leaves %4 for the second, which prints the date with
    // six decimals, so 0.5 becomes "0.500000" and dates compare at that precision.
    return QStringLiteral("%1|%2|%3|%4").arg(attributes, QString::number(size), name).arg(date, 0, 'f', 6);
}

// The byte reader: entries are rendered through the same texts object the load filled, since names
// and attributes are fetched from it.
QStringList ReadAsBytes(const QString& file, TListingFormat* format = nullptr)
{
    TListingTexts texts;
    TListingFile listing;
    listing.LoadFromFile(file, texts, Noon);
    if (format)
        *format = listing.Format();
    QStringList entries;
    for (const TFtpDirInfo& entry : listing.Entries())
        entries << Described(entry.Attributes(texts), entry.Size, entry.Name(texts), entry.DateTime);
    return entries;
}

// The entries made the plain way: the file read as text lines, each parsed on its own.
QStringList ReadAsText(const QString& file)
{
    TStringList lines;
    lines.LoadFromFile(file);
    // The format is detected once from all lines and then used for every line, unlike the byte
    // reader's single pass.
    const TListingFormat format = DetectListingFormat(lines);
    QStringList entries;
    TFtpDirInfoList fields;
    // When the format is unknown the loop never runs, so an unknown or empty listing gives an
    // empty list.
    for (int i = 0; i < lines.Count() && format != lfUnknown; ++i) {
        switch (format) {
        case lfStandardUnix: fields.ParseStandardUnix(lines.Strings(i)); break;
        case lfAppleUnix: fields.ParseAppleUnix(lines.Strings(i)); break;
        case lfDos: fields.ParseDos(lines.Strings(i)); break;
        case lfWebStar: fields.ParseWebStar(lines.Strings(i)); break;
        case lfUnknown: break;
        }
        // A line without a name (it ended early) makes no entry.
        if (fields.GetEntryName().isEmpty())
            continue;
        // The size as a number is read from text: 0 when it is none.
        entries << Described(fields.GetAttributes(), fields.GetSize().trimmed().toLongLong(), fields.GetEntryName(),
                             ParseListingDate(fields.GetDate(), Noon));
    }
    return entries;
}

} // namespace

TEST(ListingFile, ReadsEntriesWithEveryLineEnd)
{
    // The lines end in CRLF, LF, a lone CR and nothing at all; a blank line sits among them and
    // the last line is cut off after its month.
    const QByteArray listing = "total 12\r\n"
                               "drwxr-xr-x   2 owner    group        4096 Jan 15 10:30 docs\n"
                               "prw-r--r--   1 owner    group           0 Jan 15 10:30 fifo\r"
                               "-rw-r--r--   1 owner    group        1234 Jan 15  2003  my file.txt \r\n"
                               "lrwxrwxrwx   1 owner    group           7 Jul  4 09:00 a -> b\r\n"
                               "\r\n"
                               "-rw-r--r--   1 owner    group  5000000000 Dec 31 23:59 caf\xe9.iso\r\n"
                               "-rw-r--r--   1 owner    group          12 Feb";
    TListingFormat format = lfUnknown;
    const QStringList entries = ReadAsBytes(WriteListing("ends.txt", listing), &format);
    // The leading "total" line does not stop the listing being detected as standard unix.
    EXPECT_EQ(format, lfStandardUnix);
    // The same six-decimal form Described uses, so expected and read dates compare as text.
    const auto date = [](TDateTime value) { return QString::number(value, 'f', 6); };
    // Only four entries are expected: the total line, the fifo, the blank line and the cut-off
    // last line give none.
    const QStringList expected = {
        "drwxr-xr-x|4096|docs|" + date(ParseListingDate(u"Jan 15 10:30", Noon)),
        "-rw-r--r--|1234| my file.txt |" + date(EncodeDate(2003, 1, 15)),
        "lrwxrwxrwx|7|a|" + date(ParseListingDate(u"Jul 4 09:00", Noon)),
        "-rw-r--r--|5000000000|" + DecodeName("caf\xe9.iso") + "|" + date(ParseListingDate(u"Dec 31 23:59", Noon)),
    };
    EXPECT_EQ(entries, expected);
}

// Many lines with thousands of different dates, each repeated now and then.
QByteArray ManyDates(bool dos)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QByteArray listing;
    for (int i = 0; i < 20000; ++i) {
        // Lines stay far below 120 bytes; snprintf would cut a longer one rather than overrun.
        char line[120];
        if (dos)
            std::snprintf(line, sizeof line, "%02d-%02d-%02d  %02d:%02d%s %12d file%d\r\n", 1 + i % 12,
                          1 + i % 28, i % 100, 1 + i % 12, i % 60, i % 2 ? "PM" : "AM", i, i);
        else
            std::snprintf(line, sizeof line, "-rw-r--r-- 1 o g %d %s %2d %02d:%02d file%d\n", i,
                          months[i % 12], 1 + i % 28, i % 24, i % 59, i);
        listing += line;
    }
    return listing;
}

TEST(ListingFile, GivesTheEntriesOfTheLinesReadAsText)
{
    // A name of 307200 bytes makes one line span several reads of the byte reader.
    QByteArray longName(300 * 1024, 'n'); // longer than a block of the reader
    struct Case {
        const char* what;
        QByteArray listing;
    } cases[] = {
        {"standard unix",
         "-rw-r--r-- 1 o g 5 Jan 15 10:30  blank edged  \r\n"
         "drwxr-xr-x 1 o g 4096 Mar  1  1999 folder\r\n"
         "lrwxrwxrwx 1 o g 7 Jan 15 10:30 link -> target -> more\r\n"
         "-rw-r--r-- 1 o g 7 Jan 15 10:30 " + longName + "\r\n"
         "-rw-r--r-- 1 o g 7 Jan 15 10:30 \xff\xfe bytes\r\n"
         "-rw-r--r-- 1 o g 7 January-the-fifteenth-of-this-year 15 10:30 long date\r\n"
         "srwxr-xr-x 1 o g 0 Jan 15 10:30 socket\r\n"
         "-rw-r--r-- 1 o g 000000000000000000000042 Jan 15 10:30 long size\r\n"
         "-rw-r--r-- 1 o g 99999999999999999999 Jan 15 10:30 size past 64 bits\r\n"
         "-rw-r--r-- 1 o g +12 Jan 15 10:30 signed size\r\n"
         "-rw-r--r-- 1 o g 1,234 Jan 15 10:30 grouped size\r\n"
         "-rw-r--r-- 1 o g 12\t Jan 15 10:30 size and tab\r\n"},
        {"apple unix",
         "-rw-r--r--  1 owner  1234 Jan 15 10:30 file.txt\n"
         "drwxr-xr-x  3 owner  102 Jan 15  2003 Folder\n"},
        {"webstar",
         "-------r--         326  1391972  1392298 Nov 22  1995 MegaPhone.sit\r\n"
         "drwxrwxr-x               folder        2 May 10  1996 network folder\r\n"},
        {"dos",
         "01-15-03  10:30AM       <DIR>          web site\r\n"
         "01-15-03  10:30PM                 1234 file name.txt  \r\n"
         "01-15-2003  14:30           5000000000 big.iso\r\n"
         "01-15-03             10:30AM\r\n"
         "short\r\n"
         "12-01-05  12:10AM                    5 midnight\r\n"
         "12-01-05  12:10pm                    5 noon\r\n"
         "12-01-70  01:10X                     5 no half day\r\n"
         "02-29-23  10:30AM                    5 no such day\r\n"
         "01-15-1899  06:00PM                  5 before day naught\r\n"
         "01/15/03  10:30PM                    5 other separators\r\n"
         "01-15-03  9:30PM                     5 one-digit hour\r\n"
         "01-15-03  10:30\x01PM                 5 control character\r\n"},
        {"many unix dates", ManyDates(false)},
        {"many dos dates", ManyDates(true)},
        {"unknown", "Hello\r\nthis is no listing at all\r\n"},
        {"empty", ""},
    };
    // Each case goes through the same file name, which is rewritten each time because WriteOnly
    // truncates.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = WriteListing("same.txt", c.listing);
        // Both readers must give the same entries in the same order, including for the unknown and
        // empty cases, where both give none.
        EXPECT_EQ(ReadAsBytes(file), ReadAsText(file));
    }
    // Twelve lines give eleven entries, which keeps the first case from passing by both readers
    // giving nothing.
    EXPECT_EQ(ReadAsBytes(WriteListing("same.txt", cases[0].listing)).size(), 11);
}

// A listing is the server's word: no name it gives may lead a reader out of the listed folder.
TEST(ListingFile, NamesThatLeadOutOfTheFolderMakeNoEntry)
{
    // The NUL is appended as its own QByteArray because a string literal would end at it.
    const QByteArray unix = QByteArray("-rw-r--r-- 1 o g 5 Jan 15 10:30 ../evil\r\n"
                            "-rw-r--r-- 1 o g 5 Jan 15 10:30 /etc/passwd\r\n"
                            "-rw-r--r-- 1 o g 5 Jan 15 10:30 a/b\r\n"
                            "drwxr-xr-x 1 o g 5 Jan 15 10:30 .\r\n"
                            "drwxr-xr-x 1 o g 5 Jan 15 10:30 ..\r\n"
                            "drwxr-xr-x 1 o g 5 Jan 15 10:30 ../up\r\n"
                            "lrwxrwxrwx 1 o g 5 Jan 15 10:30 ../link -> target\r\n"
                            "-rw-r--r-- 1 o g 5 Jan 15 10:30 nul") +
                            QByteArray(1, '\0') +
                            "name\r\n"
                            "-rw-r--r-- 1 o g 5 Jan 15 10:30\r\n"
                            "-rw-r--r-- 1 o g 5 Jan 15 10:30 ...\r\n"
                            "lrwxrwxrwx 1 o g 5 Jan 15 10:30 up -> ../..\r\n"
                            "-rw-r--r-- 1 o g 5 Jan 15 10:30 .hidden\r\n";
    const QByteArray dos = "01-15-03  10:30AM       <DIR>          ..\r\n"
                           "01-15-03  10:30PM                 1234 ../../x.txt\r\n"
                           "01-15-03  10:30PM                 1234 ok.txt\r\n";
    // A line with no name and a link whose target climbs up are not in the left-out list: only a
    // given name is checked.
    const QStringList leftOut = {"../evil", "/etc/passwd", "a/b", ".", "..", "../up", "../link", QString("nul") + QChar(0) + "name"};
    // Each tuple holds a listing, the names that must make entries, and the names LeftOut must
    // report, in order.
    for (const auto& [listing, names, unsafe] :
         {std::tuple{unix, QStringList{"...", "up", ".hidden"}, leftOut}, std::tuple{dos, QStringList{"ok.txt"}, QStringList{"..", "../../x.txt"}}}) {
        TListingFile file;
        TMemoryStream stream;
        stream.Write(listing.constData(), listing.size());
        // Rewinding is needed because the write left the position at the end.
        stream.SetPosition(0);
        TListingTexts texts;
        file.LoadFromStream(stream, texts, Noon);
        QStringList made;
        for (const TFtpDirInfo& entry : file.Entries())
            made << entry.Name(texts);
        EXPECT_EQ(made, names);
        EXPECT_EQ(file.LeftOut(), unsafe);
        // The parsers of single lines reject them too.
        for (const QByteArray& line : listing.split('\n')) {
            TFtpDirInfoList fields;
            const QString text = DecodeName(line.chopped(line.endsWith('\r') ? 1 : 0));
            // Each line goes to the parser of the format the byte reader detected for the whole
            // listing.
            file.Format() == lfDos ? fields.ParseDos(text) : fields.ParseStandardUnix(text);
            // A single-line parser may give no name, but any name it gives must be one the byte
            // reader kept.
            EXPECT_TRUE(fields.GetEntryName().isEmpty() || names.contains(fields.GetEntryName())) << line.constData();
        }
    }
}

TEST(ListingFile, AMissingFileCannotBeOpened)
{
    TListingTexts texts;
    TListingFile listing;
    // Loading a missing file throws and leaves the entry list empty.
    EXPECT_THROW(listing.LoadFromFile(testRunFolder() + "/listing-none.txt", texts), EFOpenError);
    EXPECT_TRUE(listing.Entries().empty());
}
