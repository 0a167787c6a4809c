// ISearchResults, what an offline search reports to the list that shows its results, and
// TSearchHit, one matching listing line turned into the list's texts.
#pragma once

#include "ftp/listing/listing_format.h"

#include <QString>

// A listing line as a row of the result list: its caption (a link's name without its target),
// the folder, the size text (empty for folders and links), the type name, the date text (empty
// when the date cannot be read) and the system icon.
struct TSearchHit {
    QString Caption;
    QString Folder;
    QString Size;
    QString TypeName;
    QString Date;
    int ImageIndex = 0;
};

// The hit that Line of Folder makes when split by the parser of Format; false when the parser
// takes nothing from the line.
bool MakeSearchHit(TListingFormat Format, const QString& Folder, const QString& Line, TSearchHit& Hit);

// Whether Name matches Mask. A mask with the wildcards "*" (any run of characters) and "?" (any
// one character) matches the whole name; a mask without them matches a part of the name; an empty
// mask matches nothing. CaseIndex 0 ignores the case of letters, 1 matches it.
bool SearchNameMatches(QStringView Name, const QString& Mask, int CaseIndex);
// Whether the name of the entry that Line, split by the parser of Format, makes matches Mask (a
// link's name without its target); a line that makes no entry matches nothing.
bool SearchLineMatches(TListingFormat Format, const QString& Line, const QString& Mask, int CaseIndex);

// The steps of an offline search, each called on the GUI thread: Start, then for each cached
// listing a folder notice followed by its results or its read failure, then Finish.
class ISearchResults {
public:
    virtual ~ISearchResults() = default;

    // A search for Mask begins.
    virtual void Start(const QString& Mask) = 0;
    // The cached listing of Folder is being read.
    virtual void FolderNotice(const QString& Folder) = 0;
    // Line of Folder's listing, read with the parser of Format, holds the mask.
    virtual void AddResult(TListingFormat Format, const QString& Folder, const QString& Line) = 0;
    // Folder's cached listing could not be read, for Reason.
    virtual void ReadFailed(const QString& Folder, const QString& Reason) = 0;
    // The search has ended (also when it was stopped).
    virtual void Finish() = 0;
};
