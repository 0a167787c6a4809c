// The offline search's matching and the turning of a listing line into a result row.
#include "platform/rtl/date_time.h"
#include "routines/size_texts.h"
#include "session/search_results.h"

#include <gtest/gtest.h>

namespace {

// The pattern is matched against the entry's name alone: wildcards against the whole name, a
// pattern without them against a part of it.
TEST(SearchNameMatches, WildcardsPartsAndCase)
{
    // Each row gives a name, a pattern, the case flag and whether they match; the rows show that
    // case flag 0 ignores case and 1 does not, so "INDEX.HTML" matches "index" only under 0.
    struct Case {
        const char* name;
        const char* mask;
        int caseIndex;
        bool matches;
    } cases[] = {
        {"index.html", "index", 0, true},
        {"index.html", "x.ht", 0, true},
        {"INDEX.HTML", "index", 0, true},
        {"INDEX.HTML", "index", 1, false},
        {"index.html", "INDEX", 1, false},
        {"index.html", "*.html", 0, true},
        {"index.html", "*.htm", 0, false},
        {"index.html", "*.HTML", 1, false},
        {"index.html", "?ndex.html", 0, true},
        {"index.html", "?ndex", 0, false},
        {"index.html", "i*x*l", 0, true},
        {"index.html", "i*x?l", 0, false},
        {"index.html", "*", 0, true},
        {"", "*", 0, true},
        {"", "?", 0, false},
        {"ab", "ab?", 0, false},
        {"ab", "a**b", 0, true},
        {"aaab", "*ab", 0, true},
        {"abc", "a?d", 0, false},
        {"abc", "", 0, false},
        {"Ärger.txt", "ärger*", 0, true},
    };
    // A failing row prints its name, pattern and case flag, so the row can be told apart from the
    // other twenty.
    for (const Case& c : cases)
        EXPECT_EQ(SearchNameMatches(QString::fromUtf8(c.name), QString::fromUtf8(c.mask), c.caseIndex), c.matches)
            << c.name << " / " << c.mask << " / case " << c.caseIndex;
}

// The other columns of a line (owner, group, date, permissions) and a link's target never match.
TEST(SearchLineMatches, LooksAtTheEntrysNameAlone)
{
    // The owner, group, size and date of this line all hold texts that a search for them must not
    // find, since only "notes.txt" is compared.
    const QString file = "-rw-r--r--   1 root root     2048 Dec 15  2003 notes.txt";
    // For a link only the part before " -> " is the name, so "notes" and "*.txt" find nothing here
    // although the target holds both.
    const QString link = "lrwxrwxrwx   1 root root       11 Dec 15  2003 latest -> notes.txt";
    struct Case {
        const QString& line;
        const char* mask;
        bool matches;
    } cases[] = {
        {file, "root", false}, {file, "Dec", false},    {file, "rw", false},      {file, "2048", false},
        {file, "note", true},  {file, "*.txt", true},   {link, "notes", false},   {link, "*.txt", false},
        {link, "lat", true},   {link, "latest", true},  {link, "*st", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchLineMatches(lfStandardUnix, c.line, c.mask, 0), c.matches) << c.line.toStdString() << " / " << c.mask;
    // "total 24" is no entry, so even its own first word finds nothing.
    EXPECT_FALSE(SearchLineMatches(lfStandardUnix, "total 24", "total", 0));
}

TEST(MakeSearchHit, FilesFoldersLinksAndDates)
{
    // A Unix line that names a year and no time gives that day at midnight, so "Jan 15  2003" must
    // render like this value.
    const QString date2003 = DateTimeToStr(EncodeDate(2003, 1, 15));
    struct Case {
        TListingFormat format;
        const char* line;
        bool added;
        const char* caption;
        // A file's size is its byte count through FormatSizeKB; folders and links get an empty
        // size, and a count that cannot be read, such as "many", counts as 0.
        QString size;
        // An empty date stands for a date that could not be read, as with "Foo 99  xx:yy".
        QString date;
    } cases[] = {
        {lfStandardUnix, "-rw-r--r--   1 owner group     2048 Jan 15  2003 index.html", true, "index.html",
         FormatSizeKB(2048), date2003},
        {lfStandardUnix, "drwxr-xr-x   2 owner group      512 Jan 15  2003 Index of things", true,
         "Index of things", "", date2003},
        // A link shows its own name, blanks included, without the target.
        {lfStandardUnix, "lrwxrwxrwx   1 owner group       11 Jan 15  2003 my index -> index.html", true,
         "my index", "", date2003},
        {lfStandardUnix, "-rw-r--r--   1 owner group     many Jan 15  2003 odd", true, "odd", FormatSizeKB(0),
         date2003},
        {lfStandardUnix, "-rw-r--r--   1 owner group     5 Foo 99  xx:yy nodate", true, "nodate", FormatSizeKB(5),
         ""},
        {lfDos, "01-15-03  10:30PM                 1234 index.htm", true, "index.htm", FormatSizeKB(1234),
         DateTimeToStr(EncodeDate(2003, 1, 15) + EncodeTime(22, 30, 0, 0))},
        {lfDos, "01-15-03  10:30AM       <DIR>          docs", true, "docs", "",
         DateTimeToStr(EncodeDate(2003, 1, 15) + EncodeTime(10, 30, 0, 0))},
        {lfStandardUnix, "01-15-03  10:30PM                 1234 index.htm", false, "", "", ""},
        {lfStandardUnix, "total 12", false, "", "", ""},
        // Names that could lead out of the folder they were found in make no hit.
        {lfStandardUnix, "-rw-r--r--   1 owner group        1 Jan 15  2003 ../evil", false, "", "", ""},
        {lfStandardUnix, "drwxr-xr-x   2 owner group      512 Jan 15  2003 ..", false, "", "", ""},
        {lfStandardUnix, "lrwxrwxrwx   1 owner group        1 Jan 15  2003 a/b -> c", false, "", "", ""},
        {lfStandardUnix, "-rw-r--r--   1 owner group     2048 Jan 15  2003", false, "", "", ""},
        {lfDos, "01-15-03  10:30AM       <DIR>          /etc", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TSearchHit hit;
        // ASSERT stops at the first row whose accept or reject is wrong; the other fields are
        // compared only for rows that make a hit.
        ASSERT_EQ(MakeSearchHit(c.format, "/www/", c.line, hit), c.added);
        if (!c.added)
            continue;
        EXPECT_EQ(hit.Caption, c.caption);
        // The folder passed in is kept as given, trailing "/" included.
        EXPECT_EQ(hit.Folder, "/www/");
        EXPECT_EQ(hit.Size, c.size);
        EXPECT_EQ(hit.Date, c.date);
    }
}

} // namespace
