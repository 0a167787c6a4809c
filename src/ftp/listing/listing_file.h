// TListingFile: the directory entries of a listing file, read in one pass over its bytes.
#pragma once

#include "ftp/listing/dir_info.h"
#include "ftp/listing/listing_format.h"
#include "platform/rtl/date_time.h"

#include "platform/rtl/string_list.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

class TListingTexts;
class TStream;

// What the remote pane makes of a listing file a directory request wrote: the format is judged
// from the first five lines (unless the session knows it already), then every line is split by the
// format's parser. A line with all four fields makes an entry with its attributes, size, name
// (a link's without its target) and date; a link's entry also keeps its line, whose target follows
// " -> ". A name that could lead outside the listed folder
// (empty, ".", "..", or with "/" or NUL) makes no entry. The entry's kind and display date are the
// pane's to give. Lines end at CR LF, LF or CR.
// Loading reads the bytes once, in blocks through one buffer, and finds the lines that make
// entries and their fields, keeping no more than one bit a line; MakeEntries reads the lines again
// (a file from the system's cache, a stream's bytes as they were) and makes the entries of those
// lines, each field decoded once, straight into its entry, and each distinct date text read once.
class TListingFile {
public:
    TListingFile();
    ~TListingFile();
    TListingFile(const TListingFile&) = delete;
    TListingFile& operator=(const TListingFile&) = delete;

    // Replaces the listing with the file's; raises EFOpenError when it cannot be read. Dates with
    // a time and no year are placed by CurrentTime. Format: the listing's format when it is known;
    // lfUnknown to judge it from the first lines.
    void LoadFromFile(const QString& FileName, TDateTime CurrentTime = Now(), TListingFormat Format = lfUnknown);
    // The same with the listing's bytes read from Stream's position on.
    void LoadFromStream(TStream& Stream, TDateTime CurrentTime = Now(), TListingFormat Format = lfUnknown);

    TListingFormat Format() const { return format_; }
    // The lines read (empty ones too; no more than the first five when the format is unknown),
    // and the first five of them as text.
    int LineCount() const { return lineCount_; }
    const TStringList& FirstLines() const { return firstLines_; }
    // The names of the lines that made no entry for their name alone, in the order of their lines.
    const QStringList& LeftOut() const { return leftOut_; }
    // How many lines make entries.
    std::size_t EntryCount() const { return entryCount_; }
    // The entries, made now, in the order of their lines, their texts kept in Texts (which must
    // outlive them); they need the listing no more. Raises EFOpenError when the file can no
    // longer be read.
    std::vector<TFtpDirInfo> MakeEntries(TListingTexts& Texts) const;

private:
    // Reads the lines of Stream: their count, the first ones, and those that make entries.
    void Scan(TStream& Stream, TListingFormat Format);

    QString fileName_; // the file loaded, or empty for the bytes of a stream
    QByteArray bytes_; // the bytes of a stream
    TDateTime now_ = 0;
    TListingFormat format_ = lfUnknown;
    int lineCount_ = 0;
    TStringList firstLines_;
    QStringList leftOut_;
    // One bit a line, in the order of the lines: set for those that make entries.
    std::vector<quint64> entryLines_;
    std::size_t entryCount_ = 0;
    // The bytes of the texts the entries keep.
    qsizetype textBytes_ = 0;
};
