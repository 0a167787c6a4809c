// The parsers of the four listing formats, and the directory entry kept per listed item.
#include "ftp/listing/dir_info.h"
#include "ftp/listing/dir_info_list.h"
#include "ftp/listing/listing_texts.h"

#include "platform/system/name_encoding.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

enum Parser { StandardUnix, AppleUnix, WebStar, Dos };

// Runs one parser on a list that already holds a stale entry and returns every field it ends up
// with. No expected result contains that entry, so each parse must empty the list before adding
// fields. For example, "total 12" must yield an empty list, not the stale entry.
QStringList Parse(Parser parser, const QString& line)
{
    TFtpDirInfoList fields;
    // The stale entry shows up in a result if a parser appends to old fields instead of replacing
    // them.
    fields.Add("left over from the line before");
    switch (parser) {
    case StandardUnix: fields.ParseStandardUnix(line); break;
    case AppleUnix: fields.ParseAppleUnix(line); break;
    case WebStar: fields.ParseWebStar(line); break;
    case Dos: fields.ParseDos(line); break;
    }
    QStringList result;
    for (int i = 0; i < fields.Count(); ++i)
        result << fields.Strings(i);
    return result;
}

// The expected fields come in the order attributes, size, date, name. A line that ends early gives
// only the fields it reaches.
struct Case {
    Parser parser;
    QString line;
    QStringList fields;
};

} // namespace

TEST(ListingParser, UnixLines)
{
    // In Unix dates, runs of blanks shrink to one ("Jan  5  2003" becomes "Jan 5 2003") while the
    // name keeps its own. A size past 32 bits stays text. A line that starts with "total", a blank
    // or nothing gives no fields. For WebStar the size is the third number column, and a "folder"
    // column gives size "0".
    const Case cases[] = {
        {StandardUnix,
         "-rw-r--r-- 1 owner group 1234 Jan 15 10:30 my file.txt",
         {"-rw-r--r--", "1234", "Jan 15 10:30", "my file.txt"}},
        {StandardUnix,
         "drwxr-xr-x   2 owner  group   4096 Jan  5  2003   two  blanks  ",
         {"drwxr-xr-x", "4096", "Jan 5 2003", "  two  blanks  "}},
        {StandardUnix,
         "lrwxrwxrwx 1 o g 7 Jan 15 10:30 my link -> my target",
         {"lrwxrwxrwx", "7", "Jan 15 10:30", "my link -> my target"}},
        {StandardUnix,
         "-rw-r--r-- 1 o g 5000000000 Jan 15 10:30 big.iso",
         {"-rw-r--r--", "5000000000", "Jan 15 10:30", "big.iso"}},
        {StandardUnix,
         "-rw-r--r-- 1 o g 5 Jan 15 10:30 tab\there",
         {"-rw-r--r--", "5", "Jan 15 10:30", "tab\there"}},
        {StandardUnix,
         "-rw-r--r-- 1 o g 5 Jan 15 10:30 \t",
         {"-rw-r--r--", "5", "Jan 15 10:30", "\t"}},
        {StandardUnix, "-rw-r--r-- 1 owner group 1234 Jan 15 10:30", {"-rw-r--r--", "1234", "Jan 15 10:30"}},
        {StandardUnix, "-rw-r--r-- 1 owner group 1234 Jan", {"-rw-r--r--", "1234"}},
        {StandardUnix, "-", {"-"}},
        {StandardUnix, "total 12", {}},
        {StandardUnix, " -rw-r--r-- 1 o g 5 Jan 15 10:30 x", {}},
        {StandardUnix, "", {}},
        {AppleUnix,
         "-rw-r--r--  1 owner  1234 Jan 15 10:30 my file.txt",
         {"-rw-r--r--", "1234", "Jan 15 10:30", "my file.txt"}},
        {AppleUnix,
         "drwxr-xr-x  3 owner  102 Jan 15  2003 Folder",
         {"drwxr-xr-x", "102", "Jan 15 2003", "Folder"}},
        {AppleUnix, "total 3", {}},
        {WebStar,
         "-------r--         326  1391972  1392298 Nov 22  1995 MegaPhone.sit",
         {"-------r--", "1392298", "Nov 22 1995", "MegaPhone.sit"}},
        {WebStar,
         "drwxrwxr-x               folder        2 May 10  1996 network folder",
         {"drwxrwxr-x", "0", "May 10 1996", "network folder"}},
        {WebStar, "lrwxrwxrwx 0 1 2 Jan 15 10:30 a -> b", {"lrwxrwxrwx", "2", "Jan 15 10:30", "a -> b"}},
        {WebStar, "drwxrwxr-x folder 2 May 10 1996", {"drwxrwxr-x", "0", "May 10 1996"}},
        {WebStar, "Folder", {}},
    };
    // The streamed line names the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.parser, c.line), c.fields) << c.line.toStdString();
}

TEST(ListingParser, DosLines)
{
    // Attributes come out as "d" for a DIR marker in either case, "-" for a size, and empty when
    // neither is present. The date and time are joined by one blank. The 21- and 20-character pair
    // marks the shortest line that still parses.
    const Case cases[] = {
        {Dos, "01-15-03  10:30AM       <DIR>          web site", {"d", "0", "01-15-03 10:30AM", "web site"}},
        {Dos,
         "01-15-03  10:30PM                 1234 file name.txt",
         {"-", "1234", "01-15-03 10:30PM", "file name.txt"}},
        {Dos,
         "01-15-2003  14:30           5000000000 big.iso",
         {"-", "5000000000", "01-15-2003 14:30", "big.iso"}},
        {Dos,
         "01-15-03  10:30AM                    0 empty.txt",
         {"-", "0", "01-15-03 10:30AM", "empty.txt"}},
        {Dos, "01-15-03  10:30AM       <dir>          lower", {"d", "0", "01-15-03 10:30AM", "lower"}},
        {Dos, "01-15-03 10:30AM 12 a", {"-", "12", "01-15-03 10:30AM", "a"}}, // 21 characters
        {Dos, "01-15-03 10:30AM 1 a", {}},                                    // 20 characters
        {Dos, "01-15-03             10:30AM", {"", "0", "01-15-03 10:30AM", ""}},
        {Dos, "01-15-03  10:30AM        <DIR>", {"d", "0", "01-15-03 10:30AM", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.parser, c.line), c.fields) << c.line.toStdString();
}

// A name is everything after the one blank that follows the date, so names that begin or end with
// blanks come out as the server holds them; DOS names keep their trailing blanks.
TEST(ListingParser, NamesKeepBlanksAtTheirEnds)
{
    // A Unix line that ends in a single blank after the date gives no name field, yet three blanks
    // give a two-blank name. The DOS name drops the blanks that lead into it ("  e.txt  " becomes
    // "e.txt  ") but keeps those that trail.
    const Case cases[] = {
        {StandardUnix, "-rw-r--r-- 1 o g 5 Jan 15 10:30  a.txt ", {"-rw-r--r--", "5", "Jan 15 10:30", " a.txt "}},
        {StandardUnix, "-rw-r--r-- 1 o g 5 Jan 15  2003   ", {"-rw-r--r--", "5", "Jan 15 2003", "  "}},
        {StandardUnix, "-rw-r--r-- 1 o g 5 Jan 15 10:30 ", {"-rw-r--r--", "5", "Jan 15 10:30"}},
        {StandardUnix, "lrwxrwxrwx 1 o g 5 Jan 15 10:30  l  ->  t ", {"lrwxrwxrwx", "5", "Jan 15 10:30", " l  ->  t "}},
        {AppleUnix, "-rw-r--r--  1 owner  5 Jan 15 10:30  b ", {"-rw-r--r--", "5", "Jan 15 10:30", " b "}},
        {WebStar, "-------r--  326  1391972  9 Nov 22  1995  c ", {"-------r--", "9", "Nov 22 1995", " c "}},
        {WebStar, "drwxrwxr-x  folder  2 May 10  1996  d ", {"drwxrwxr-x", "0", "May 10 1996", " d "}},
        {Dos, "01-15-03  10:30PM                 1234  e.txt  ", {"-", "1234", "01-15-03 10:30PM", "e.txt  "}},
        {Dos, "01-15-03  10:30AM       <DIR>          f ", {"d", "0", "01-15-03 10:30AM", "f "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.parser, c.line), c.fields) << c.line.toStdString();

    // GetEntryName cuts at the first blank-arrow-blank, so " l  ->  t " keeps " l ": the first
    // blank after the l belongs to the name, and the second one starts the arrow.
    TFtpDirInfoList fields;
    fields.ParseStandardUnix("lrwxrwxrwx 1 o g 5 Jan 15 10:30  l  ->  t ");
    EXPECT_EQ(fields.GetEntryName(), " l ");
}

TEST(ListingParser, AccessorsAndLinkNames)
{
    TFtpDirInfoList fields;
    // The entry name stops at the first arrow, so a target that holds another arrow stays out of
    // it ("my link").
    fields.ParseStandardUnix("lrwxrwxrwx 1 o g 7 Jan 15 10:30 my link -> my -> target");
    EXPECT_EQ(fields.GetAttributes(), "lrwxrwxrwx");
    EXPECT_EQ(fields.GetSize(), "7");
    EXPECT_EQ(fields.GetDate(), "Jan 15 10:30");
    EXPECT_EQ(fields.GetFileName(), "my link -> my -> target");
    EXPECT_EQ(fields.GetEntryName(), "my link");

    // Only links carry a target.
    fields.ParseStandardUnix("-rw-r--r-- 1 o g 7 Jan 15 10:30 a -> b");
    // The name is cut only for a link. A plain file whose name holds an arrow keeps the whole of
    // it.
    EXPECT_EQ(fields.GetEntryName(), "a -> b");

    // Missing fields read as empty.
    fields.ParseStandardUnix("-rw-r--r-- 1 o g 7");
    // The line ends after the size, so the date, name and entry name all read as empty rather than
    // failing.
    EXPECT_EQ(fields.GetDate(), "");
    EXPECT_EQ(fields.GetFileName(), "");
    EXPECT_EQ(fields.GetEntryName(), "");
    // A DOS line too short to parse leaves no fields, so even the attributes from the previous
    // Unix parse are gone.
    fields.ParseDos("short");
    EXPECT_EQ(fields.GetAttributes(), "");
}

// A name built from arbitrary bytes must pass through DecodeName, either parser and EncodeName
// unchanged.
TEST(ListingParser, NamesKeepEveryByte)
{
    const QByteArray name = "caf\xe9 \xff\xfe menu\x7f.txt";
    const QString line = DecodeName("-rw-r--r-- 1 o g 5 Jan 15 10:30 " + name);
    TFtpDirInfoList fields;
    fields.ParseStandardUnix(line);
    EXPECT_EQ(EncodeName(fields.GetFileName()), name);
    fields.ParseDos(DecodeName("01-15-03  10:30AM   5 " + name));
    EXPECT_EQ(EncodeName(fields.GetFileName()), name);
}

// Only a lowercase 'd' or 'l' in the first place counts as a directory. An upper-case "D", a plain
// file and empty attributes do not.
TEST(DirInfo, FoldersAndLinksAreDirectories)
{
    TListingTexts texts;
    TFtpDirInfo info(texts, "name", 0);
    for (auto [attributes, folder] : {std::pair{"drwxr-xr-x", true},
                                      {"lrwxrwxrwx", true},
                                      {"-rw-r--r--", false},
                                      {"", false},
                                      {"D", false}}) {
        info.SetAttributes(texts, attributes);
        EXPECT_EQ(info.IsDirectory(texts), folder) << attributes;
    }
}

// An entry's texts are the listing's bytes, read as text every byte kept; a link's name is a part
// of its line. A change of one entry's name or attributes leaves the others, copies of it among
// them, as they were; a renamed link keeps its line.
TEST(DirInfo, TextsKeepEveryByteAndChangeAlone)
{
    // Entries keep no text themselves. Every read and write goes through this shared
    // TListingTexts.
    TListingTexts texts;
    const QByteArray name = "caf\xe9 \xff\xfe.txt";
    const QByteArray line = "lrwxrwxrwx 1 o g 7 Jan 15 10:30 l\xefnk -> caf\xe9";
    // AddAttributes returns the value the entry stores in place of its attribute text.
    TFtpDirInfo file(texts, name, texts.AddAttributes("-rw-r--r--"));
    // The link is built from its whole line plus the offset and length (4) of the name within it,
    // so its name is a slice of that line.
    TFtpDirInfo link(texts, line, line.indexOf("l\xefnk"), 4, texts.AddAttributes("lrwxrwxrwx"));
    EXPECT_EQ(EncodeName(file.Name(texts)), name);
    // An entry built from a name alone has an empty line.
    EXPECT_EQ(file.Line(texts), "");
    EXPECT_EQ(EncodeName(link.Name(texts)), "l\xefnk");
    EXPECT_EQ(EncodeName(link.Line(texts)), line);
    EXPECT_EQ(link.Attributes(texts), "lrwxrwxrwx");

    // These copies are taken before any change. The checks at the end prove that changing the
    // originals leaves the copies' names, attributes and line untouched.
    const TFtpDirInfo fileBefore = file;
    const TFtpDirInfo linkBefore = link;
    // Ordinary characters come back from EncodeName as UTF-8, while a byte brought in through
    // DecodeName comes back as that same byte.
    file.SetName(texts, QStringLiteral("r\u00e9sum\u00e9 ") + DecodeName("\xff"));
    file.SetAttributes(texts, "-rw-------");
    link.SetName(texts, "renamed");
    EXPECT_EQ(EncodeName(file.Name(texts)), "r\xc3\xa9sum\xc3\xa9 \xff");
    EXPECT_EQ(file.Attributes(texts), "-rw-------");
    EXPECT_EQ(link.Name(texts), "renamed");
    // Renaming a link replaces only its name; the line it was cut from stays whole.
    EXPECT_EQ(EncodeName(link.Line(texts)), line);
    EXPECT_EQ(EncodeName(fileBefore.Name(texts)), name);
    EXPECT_EQ(fileBefore.Attributes(texts), "-rw-r--r--");
    EXPECT_EQ(EncodeName(linkBefore.Name(texts)), "l\xefnk");
    EXPECT_EQ(EncodeName(linkBefore.Line(texts)), line);
}
