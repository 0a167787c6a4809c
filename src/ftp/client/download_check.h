// JudgeDownload: whether a download brought the whole file, by every size known of the file.
#pragma once

#include <QString>

// The byte count a 150 or 125 reply names, "... (1234 bytes)"; -1 when it names none.
qint64 AnnouncedByteCount(const QString& Reply);
// The number after the code of a reply (the size of a 213 reply to SIZE): blanks, an optional
// sign, then digits; 0 when none.
qint64 NumberAfterReplyCode(const QString& Reply);

// What is known of the size of a file being downloaded; -1 where nothing is.
struct TDownloadSizes {
    qint64 Known = -1;     // the size the caller knows, from its listing (which may be stale)
    qint64 SizeReply = -1; // the server's reply to SIZE for the file
    // The count of the 150 or 125 reply. After a REST, servers differ in what it means: the whole
    // file's size (vsftpd) or the bytes still to come (proftpd).
    qint64 Announced = -1;
};

enum TDownloadEnd {
    dlComplete,  // nothing says that bytes are missing
    dlShort,     // the file ends before every size known
    dlPastEnd,   // nothing came, and the resume offset lies beyond the end of the file
    dlNeedsSize, // resumed, and only the file's whole size can tell what the count meant
};

struct TDownloadJudgement {
    TDownloadEnd End = dlComplete;
    // Short: the nearest end the file should have reached; past the end: the file's size.
    qint64 Size = -1;
};

// Judges a download that started at ResumeAt and whose data ends at FileEnd in the local file
// (the offset and the bytes that came). Each size known gives the end the file should reach: a
// whole size its own value, the count the offset plus the count where it means the bytes still to
// come. What the count means is read from a whole size known (it equals the whole size, or with
// the offset adds up to it); where none is known, from the bytes that came when only one meaning
// fits them, and else it cannot be told (dlNeedsSize: ask SIZE and judge again). A count that fits
// no whole size known is left out. The download is short only when its data ends before every
// end (a listing can be stale, and a file can grow while it is sent).
TDownloadJudgement JudgeDownload(qint64 ResumeAt, qint64 FileEnd, const TDownloadSizes& Sizes);
