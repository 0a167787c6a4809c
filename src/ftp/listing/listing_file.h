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
// " -> ". A name that could lead outside the listed folder (empty, ".", "..", or with "/" or NUL)
// makes no entry. The entry's kind and display date are the pane's to give. Lines end at CR LF, LF
// or CR.
// Loading reads the bytes once, in blocks through one buffer, and makes the entries of the lines as
// it goes: each field decoded once, straight into its entry, and each distinct date text read once.
class TListingFile {
public:
    TListingFile();
    ~TListingFile();
    TListingFile(const TListingFile&) = delete;
    TListingFile& operator=(const TListingFile&) = delete;

    // Replaces the listing with the file's, the texts of its entries kept in Texts (which must
    // outlive the entries); raises EFOpenError when it cannot be read. Dates with a time and no
    // year are placed by CurrentTime. Format: the listing's format when it is known; lfUnknown to
    // judge it from the first lines.
    void LoadFromFile(const QString& FileName, TListingTexts& Texts, TDateTime CurrentTime = Now(),
                      TListingFormat Format = lfUnknown);
    // The same with the listing's bytes read from Stream's position on.
    void LoadFromStream(TStream& Stream, TListingTexts& Texts, TDateTime CurrentTime = Now(),
                        TListingFormat Format = lfUnknown);

    TListingFormat Format() const { return format_; }
    // The lines read (empty ones too; no more than the first five when the format is unknown),
    // and the first five of them as text.
    int LineCount() const { return lineCount_; }
    const TStringList& FirstLines() const { return firstLines_; }
    // The names of the lines that made no entry for their name alone, in the order of their lines.
    const QStringList& LeftOut() const { return leftOut_; }
    // The entries, in the order of their lines; they need the listing no more, and may be taken.
    std::vector<TFtpDirInfo>& Entries() { return entries_; }

private:
    TListingFormat format_ = lfUnknown;
    int lineCount_ = 0;
    TStringList firstLines_;
    QStringList leftOut_;
    std::vector<TFtpDirInfo> entries_;
};
