// The zip archive of a remote folder: its scratch folder, its name, its comment and the folder
// that receives it.
#pragma once

#include "platform/rtl/date_time.h"

#include <QString>
#include <memory>

class QTemporaryDir;
class TFtpAppSettings;

// The folder the remote items are downloaded into before they are packed: "FTPZipTemp-XXXXXX/"
// in the user's private temporary folder, one of its own for each running copy of the program,
// so that copies zipping at the same time never empty or mix each other's downloads. It is made
// by the first Prepare and removed with the object.
class TZipScratchFolder {
public:
    TZipScratchFolder();
    ~TZipScratchFolder();

    // The folder with a trailing "/"; "" until Prepare has made it.
    QString Path() const;
    // The folder, or the name it is made under ("...FTPZipTemp-XXXXXX") until it is made.
    QString Name() const;
    // Makes the folder on first use, else empties it (links inside are removed, never followed)
    // and makes it again when it went missing; false when it cannot be made.
    bool Prepare();

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

// "<ZipSaveFolder><profile><mm-dd-yy>.zip": nothing between the profile's name and the date.
QString ZipArchiveName(const QString& ZipSaveFolder, const QString& ProfileName, TDateTime Day);
// Name (an archive's name ending in ".zip") when nothing has that name, else the first of
// "<name>-2.zip", "<name>-3.zip", ... that is free: an archive never replaces an earlier one.
QString FreeZipArchiveName(const QString& Name);

// What a Make Zip archives, as its messages name it: the current remote folder Folder when
// Selection is empty, else the selected entries (full remote paths, a folder ending in "/").
QString ArchivedItemsText(const QString& Folder, const QStringList& Selection);

// "Archived Site: <host>, Folder: <remote folder> with <application title>".
QString ZipArchiveComment(const QString& Host, const QString& RemoteFolder, const QString& Title);

// The folder archives are written to, absolute and with a trailing "/": Settings.ZipSaveFolder
// when it is an existing folder (typed with or without the final "/"), otherwise the desktop's
// folder (the home folder when there is no desktop).
QString ZipSaveFolderOf(const TFtpAppSettings& Settings);
// ZipSaveFolderOf; a setting that names no existing folder is replaced by that folder and saved.
QString EnsureZipSaveFolder(TFtpAppSettings& Settings);
