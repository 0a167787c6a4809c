// Whether a download brought the whole file, by the sizes known: the caller's (a listing, maybe
// stale), a SIZE reply, and the 150 reply's count, which after REST names the whole size
// (vsftpd), the bytes still to come (proftpd), or nothing (pyftpdlib).
#include "ftp/client/download_check.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadCheck, TheCountOfA150ReplyAndTheSizeOfA213)
{
    EXPECT_EQ(AnnouncedByteCount("150 Opening BINARY mode data connection for f (5000 bytes)."), 5000);
    EXPECT_EQ(AnnouncedByteCount("150 f (3000 BYTES)"), 3000);
    EXPECT_EQ(AnnouncedByteCount("150 File status okay. About to open data connection."), -1);
    EXPECT_EQ(AnnouncedByteCount("150 (bytes)"), -1);
    EXPECT_EQ(NumberAfterReplyCode("213 5000000000"), 5000000000);
    EXPECT_EQ(NumberAfterReplyCode("213  42 bytes"), 42);
    EXPECT_EQ(NumberAfterReplyCode("213 none"), 0);
}

TEST(DownloadCheck, AFileShorterThanEverySizeKnownIsShort)
{
    // A file of 1,000,000 bytes resumed at 100,000 or 600,000; a stale listing says 900,000.
    constexpr qint64 S = 1000000;
    struct Case {
        const char* what;
        qint64 resumeAt, fileEnd;
        TDownloadSizes sizes; // known, SIZE reply, 150 count
        TDownloadEnd end;
        qint64 size;
    } cases[] = {
        {"nothing known", 0, 5, {}, dlComplete, -1},
        {"fresh, whole by the count", 0, S, {-1, -1, S}, dlComplete, -1},
        {"fresh, more than the count (a file that grew)", 0, S + 1, {-1, -1, S}, dlComplete, -1},
        {"fresh, half by the listing", 0, S / 2, {S, -1, -1}, dlShort, S},
        {"fresh, half by every size", 0, S / 2, {S, S, S}, dlShort, S},
        {"a stale listing: shorter than it, whole by the server", 0, 900000, {S, 900000, 900000}, dlComplete, -1},
        {"a stale listing: the file grew", 0, S, {900000, -1, S}, dlComplete, -1},
        {"short of the nearest size", 0, 800000, {S, 900000, -1}, dlShort, 900000},
        // After REST, the count means the whole size or the rest, as a whole size known tells.
        {"resumed, the whole size named, complete", 100000, S, {S, -1, S}, dlComplete, -1},
        {"resumed, the rest named, complete", 100000, S, {-1, S, S - 100000}, dlComplete, -1},
        {"resumed, the rest named, S-2R came", 100000, S - 100000, {S, -1, S - 100000}, dlShort, S},
        {"resumed at 400,000, the rest named, S-2R came", 400000, 600000, {-1, S, S - 400000}, dlShort, S},
        {"resumed, a count that fits no whole size is left out", 600000, 700000, {S, -1, 100000}, dlShort, S},
        // Without a whole size, the bytes that came tell it where only one meaning fits them.
        {"resumed, no whole size: complete by either meaning", 100000, S, {-1, -1, S - 100000}, dlComplete, -1},
        {"resumed, no whole size: short by either meaning", 100000, 500000, {-1, -1, S}, dlShort, S},
        {"resumed past the count: only the rest fits, complete", 600000, S, {-1, -1, S - 600000}, dlComplete, -1},
        {"resumed past the count: only the rest fits, short", 600000, 700000, {-1, -1, S - 600000}, dlShort, S},
        {"resumed, no whole size: the count's meaning decides", 100000, S - 100000, {-1, -1, S - 100000},
         dlNeedsSize, -1},
        {"resumed at the end, a whole size named: nothing left", S, S, {-1, -1, S}, dlNeedsSize, -1},
        {"resumed at the end, SIZE known: nothing left", S, S, {-1, S, S}, dlComplete, -1},
        {"resumed at the end, the rest named: nothing left", S, S, {-1, S, 0}, dlComplete, -1},
        // An offset beyond the end of the file brings nothing.
        {"beyond the end by the count", S + 5, S + 5, {-1, -1, S}, dlPastEnd, S},
        {"beyond the end by SIZE", S + 5, S + 5, {-1, S, 0}, dlPastEnd, S},
        {"beyond the end by the listing", S + 5, S + 5, {S, -1, -1}, dlPastEnd, S},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDownloadJudgement judged = JudgeDownload(c.resumeAt, c.fileEnd, c.sizes);
        EXPECT_EQ(judged.End, c.end);
        if (c.end == dlShort || c.end == dlPastEnd) {
            EXPECT_EQ(judged.Size, c.size);
        }
    }
}

} // namespace
