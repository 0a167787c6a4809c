// Whether a download brought the whole file, by the sizes servers name: the whole size after REST
// (vsftpd), the bytes still to come (proftpd), nothing (pyftpdlib), or a SIZE reply.
#include "ftp/client/download_check.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadCheck, TheCountOfA150Reply)
{
    EXPECT_EQ(AnnouncedByteCount("150 Opening BINARY mode data connection for f (5000 bytes)."), 5000);
    EXPECT_EQ(AnnouncedByteCount("150 f (3000 BYTES)"), 3000);
    EXPECT_EQ(AnnouncedByteCount("150 File status okay. About to open data connection."), -1);
    EXPECT_EQ(AnnouncedByteCount("150 (bytes)"), -1);
}

TEST(DownloadCheck, EitherMeaningOfTheCountThatFitsTheResumeOffset)
{
    // A file of 1,048,576 bytes resumed at 600,000 or 100,000.
    constexpr qint64 Whole = 1048576;
    struct Case {
        const char* what;
        qint64 resumeAt, received, announced, wholeSize;
        bool binary;
        TDownloadEnd end;
        qint64 size;
    } cases[] = {
        {"fresh, whole", 0, Whole, Whole, -1, true, dlComplete, -1},
        {"fresh, more than announced", 0, Whole + 1, Whole, -1, true, dlComplete, -1},
        {"fresh, short", 0, 1000, Whole, -1, true, dlIncomplete, Whole},
        {"no count", 600000, 5, -1, -1, true, dlComplete, -1},
        {"whole size named, complete", 600000, Whole - 600000, Whole, -1, true, dlComplete, -1},
        {"remaining named, complete past the middle", 600000, Whole - 600000, Whole - 600000, -1, true, dlComplete, -1},
        {"remaining named, complete before the middle", 100000, Whole - 100000, Whole - 100000, -1, true, dlComplete, -1},
        {"whole size named, cut short", 600000, 1000, Whole, -1, true, dlIncomplete, Whole},
        {"remaining named, cut short past the middle", 600000, 1000, Whole - 600000, -1, true, dlIncomplete, Whole},
        // Between the two meanings' counts: more than the whole size leaves, fewer than announced.
        {"remaining named, cut short near its end", 100000, Whole - 150000, Whole - 100000, -1, true, dlIncomplete,
         Whole},
        {"ascii, longer on the wire", 100000, Whole - 50000, Whole, -1, false, dlComplete, -1},
        {"at the end: nothing left", Whole, 0, Whole, -1, true, dlComplete, -1},
        {"beyond the end, nothing came", Whole + 5, 0, Whole, -1, true, dlPastEnd, Whole},
        {"size known: complete", 600000, Whole - 600000, Whole - 600000, Whole, true, dlComplete, -1},
        {"size known: short although the count fits", 600000, 448576 - 1000, 448576 - 1000, Whole, true, dlIncomplete,
         Whole},
        {"size known: beyond the end", Whole + 1, 0, 0, Whole, true, dlPastEnd, Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDownloadJudgement judged = JudgeDownload(c.resumeAt, c.received, c.announced, c.wholeSize, c.binary);
        EXPECT_EQ(judged.End, c.end);
        if (c.end != dlComplete) {
            EXPECT_EQ(judged.Size, c.size);
        }
    }
}

} // namespace
