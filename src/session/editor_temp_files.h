// IEditorTempFiles: the program's temporary local files that stand for server files, as the
// session sees them.
#pragma once

#include <QString>

// The editor area keeps them (documents edited from the server, their previews, downloaded
// pictures) for as long as it lives, so that a new session or going offline never takes an open
// document's copy away. GUI thread only.
class IEditorTempFiles {
public:
    virtual ~IEditorTempFiles() = default;

    // True when LocalFile is one of them.
    virtual bool Contains(const QString& LocalFile) const = 0;
    // Deletes those that no open document is kept in.
    virtual void DeleteUnused() = 0;
};
