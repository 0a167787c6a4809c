// TNativeFile: a local file written through the system's handle, for a writer that must choose how
// a name is opened (never through a link, never created anew ...) and report the system's reason;
// IgnoreFileSizeSignal for every writer that must see a size limit as an error.
#pragma once

#include <QString>
#include <cstdint>

// From the first call on, a write beyond the process's file size limit fails with EFBIG instead
// of ending the program.
void IgnoreFileSizeSignal();

// Names are text passed through EncodeName. Every call that fails returns false and keeps the
// system's error number (errno) in Error(). A write beyond the process's file size limit fails
// with EFBIG instead of ending the program.
class TNativeFile {
public:
    TNativeFile() = default;
    // Closes the file, ignoring a failure.
    ~TNativeFile();
    TNativeFile(const TNativeFile&) = delete;
    TNativeFile& operator=(const TNativeFile&) = delete;

    // An existing file for writing, at Offset from its start.
    bool OpenAt(const QString& Name, std::int64_t Offset);
    // A new file (0666 less the umask), created exclusively: never an existing name, nor a name
    // that a link holds.
    bool CreateNew(const QString& Name);
    // Something that exists, for writing from its start: a plain file, a device or a fifo.
    // Truncate empties a plain file; NoLink refuses a name that is a link.
    bool OpenExisting(const QString& Name, bool Truncate, bool NoLink);
    // Writes all of Data.
    bool Write(const char* Data, std::int64_t Count);
    // The file's size now; -1 when it is not open.
    std::int64_t Size() const;
    // A failed close means the last data may not have been stored.
    bool Close();

    bool IsOpen() const { return handle_ >= 0; }
    int Error() const { return error_; }

private:
    bool Opened(int Handle);

    int handle_ = -1;
    int error_ = 0;
};
