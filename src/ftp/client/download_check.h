// JudgeDownload: whether a download brought the whole file, by the sizes the server named.
#pragma once

#include <QString>

// The byte count a 150 or 125 reply names, "... (1234 bytes)"; -1 when it names none.
qint64 AnnouncedByteCount(const QString& Reply);

enum TDownloadEnd {
    dlComplete,   // nothing says that bytes are missing
    dlIncomplete, // fewer bytes came than the file holds from the resume offset on
    dlPastEnd,    // the resume offset lies beyond the end of the file
};

struct TDownloadJudgement {
    TDownloadEnd End = dlComplete;
    // Incomplete: the size the file should have reached; past the end: the file's size.
    qint64 Size = -1;
};

// Judges a download that started at ResumeAt and received Received bytes on the data connection.
// WholeSize is the file's size from a SIZE reply (-1 when unknown): it settles everything. Else
// Announced, the count of the 150 reply (-1 when none): servers differ in what it means after a
// REST (the whole file's size, or the bytes still to come), so a resumed download is complete when
// either meaning fits it byte for byte, and fails only when neither does; past the end only when
// the count cannot be the whole size and nothing came. More bytes than announced are complete (a
// file that grew); so is an ASCII download (Binary false) that reached the count of either
// meaning, its line ends having changed its length on the way.
TDownloadJudgement JudgeDownload(qint64 ResumeAt, qint64 Received, qint64 Announced, qint64 WholeSize, bool Binary);
