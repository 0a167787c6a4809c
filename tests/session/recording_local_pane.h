// TRecordingLocalPane: a local pane over real folders for the session engine's tests.
#pragma once

#include "session/local_pane.h"

#include <QFileInfo>

// Records every folder change, written file and filter; GoToFolder refuses a path that is not an
// existing folder, and then leaves Folder and Visited as they were.
class TRecordingLocalPane : public ILocalPane {
public:
    QString CurrentFolder() override { return Folder; }
    bool GoToFolder(const QString& Path) override
    {
        if (!QFileInfo(Path).isDir())
            return false;
        Folder = Path;
        Visited.append(Path);
        return true;
    }
    QStringList SelectedEntries() override { return Selected; }
    void FileWritten(const QString& Path) override { Written.append(Path); }
    void SetFileFilter(const QString& Filter) override { Filters.append(Filter); }

    QString Folder;
    QStringList Visited;
    QStringList Selected;
    QStringList Written;
    QStringList Filters;
};
