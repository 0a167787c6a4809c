// TDownloadFile: the local file a download writes, which keeps the user's old file whole until the
// download has succeeded, and removes what a failed download brought into a new file.
#pragma once

#include "platform/system/native_file.h"

#include <QString>

// A download that replaces a plain file writes into a new private file (mode 0600, created
// exclusively, never through a link) in the same folder, which Keep renames over the old file and
// Discard removes; the old file stays as it was until then. A resumed download (ResumeAt above 0)
// writes into the file in place. A new file, or a name that is no plain file (a device, a fifo),
// is written in place. A name that is a link to a plain file replaces the file the link leads to,
// as above; the link stays. A link that leads to nothing is replaced by the downloaded file, as a
// plain file is, and stays as it was on failure; nothing is created where it points.
// A failed download leaves the folder as it was: a file it created goes, whatever it holds (a
// part that looks like the file would pass for it, and on a full disk it keeps the disk full);
// a resumed file keeps what came, behind what it held.
// Failures raise EFCreateError, EFOpenError or EWriteError with a text that names the file and the
// system's reason ("Cannot write to file "...". No space left on device"); when no temporary file
// can be made beside the file to replace, the download fails at once (the old file is not written
// in place) with a text that names the folder.
class TDownloadFile {
public:
    TDownloadFile(const QString& FileName, qint64 ResumeAt);
    // Discards unless Keep or Discard ran.
    ~TDownloadFile();
    TDownloadFile(const TDownloadFile&) = delete;
    TDownloadFile& operator=(const TDownloadFile&) = delete;

    void Write(const char* Data, qint64 Count);
    // Closes the file; a close that fails (the last data could not be stored) raises EWriteError.
    void Close();
    // The download succeeded: the file is closed and a temporary file takes the old file's name
    // (and its permission bits).
    void Keep();
    // What a failed download left: nothing of its own (an old file, or nothing, stands as it
    // was), a resumed file that stays incomplete, or a new file that was removed.
    enum TDiscarded { dsNothing, dsIncompleteKept, dsRemoved };
    // The download failed: see above. Size is the size of the file kept or removed. Nothing
    // happens after Keep.
    TDiscarded Discard(qint64* Size = nullptr);
    // The name the user asked for.
    const QString& FileName() const { return fileName_; }

private:
    [[noreturn]] void Fail(const QString& Verb, int Error) const;
    [[noreturn]] void FailTemporary(const QString& Folder, int Error) const;

    QString fileName_;   // the name the user asked for
    QString targetName_; // the file replaced: fileName_, or the plain file a link of that name leads to
    QString writeName_;  // the file written: fileName_, or the temporary file beside it
    TNativeFile file_;
    bool created_ = false; // the download created writeName_ (a new file or the temporary one)
    bool resumed_ = false; // written in place from an offset: what was there stays
    unsigned oldMode_ = 0; // the permission bits of the file a temporary file replaces
    bool done_ = false;    // kept or discarded
};
