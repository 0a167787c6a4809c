// ILocalPane: what the session engine needs of the local file pane, which implements it.
#pragma once

#include <QString>
#include <QStringList>

// Folders are full local paths without a trailing "/". GUI thread only.
class ILocalPane {
public:
    virtual ~ILocalPane() = default;

    virtual QString CurrentFolder() = 0;
    // Shows Folder; false when it is not an existing folder.
    virtual bool GoToFolder(const QString& Folder) = 0;
    // Shows only the folders and the files that match one of the masks of Filter ("*.html;*.css");
    // an empty filter, "*" or "*.*" shows every file. A pane that shows no files leaves it.
    virtual void SetFileFilter(const QString& /*Filter*/) {}
    // The full paths of the selected entries, in the pane's order.
    virtual QStringList SelectedEntries() = 0;
    // A download into the local file Path ended, whole or not: the pane shows the file as it is
    // now. A pane that shows no files leaves it.
    virtual void FileWritten(const QString& /*Path*/) {}
};
