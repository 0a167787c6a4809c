// The zip archive's folders, name and comment.
#include "session/zip_archive.h"

#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "routines/file_routines.h"
#include "routines/path_routines.h"
#include "routines/desktop/shell_routines.h"
#include "settings/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

TZipScratchFolder::TZipScratchFolder() = default;

TZipScratchFolder::~TZipScratchFolder() = default;

QString TZipScratchFolder::Path() const
{
    return folder_ ? folder_->path() + QLatin1Char('/') : QString();
}

namespace {

QString ScratchPattern()
{
    return GetTempFolder() + QStringLiteral("FTPZipTemp-XXXXXX");
}

} // namespace

QString TZipScratchFolder::Name() const
{
    return folder_ ? Path() : ScratchPattern();
}

bool TZipScratchFolder::Prepare()
{
    if (!folder_) {
        if (GetTempFolder().isEmpty())
            return false;
        // QTemporaryDir fills in the six X's of the pattern, so each object gets a folder of its
        // own; folder_ is set only once the folder was made, so a failed first Prepare is tried
        // again from scratch on the next call.
        auto made = std::make_unique<QTemporaryDir>(ScratchPattern());
        if (!made->isValid())
            return false;
        folder_ = std::move(made);
        return true;
    }
    // Later calls reuse the same folder: its files are deleted, and mkpath makes it again if it
    // was removed meanwhile.
    const QString folder = Path();
    DeleteFolderFiles(folder, false);
    return QDir().mkpath(folder);
}

QString ZipArchiveName(const QString& ZipSaveFolder, const QString& ProfileName, TDateTime Day)
{
    return Format(QStringLiteral("%s%s%s.zip"),
                  {ZipSaveFolder, ProfileName, FormatDateTime(QStringLiteral("mm-dd-yy"), Day)});
}

QString FreeZipArchiveName(const QString& Name)
{
    // Drops the last four characters, the ".zip" the name is expected to end with; for example,
    // "Site.zip" taken gives "Site-2.zip", then "Site-3.zip", until EntryExists finds a name free.
    const QString stem = Name.left(Name.size() - 4);
    QString free = Name;
    for (int number = 2; EntryExists(free); ++number)
        free = Format(QStringLiteral("%s-%d.zip"), {stem, number});
    return free;
}

QString ArchivedItemsText(const QString& Folder, const QStringList& Selection)
{
    // The checks run in order: no selection names the current folder; a single entry ending in "/"
    // is a folder; anything else, even one file, lists every entry joined with ", ".
    if (Selection.isEmpty())
        return Format(QStringLiteral("the current remote folder (%s)"), {Folder});
    if (Selection.size() == 1 && Selection.first().endsWith(QLatin1Char('/')))
        return Format(QStringLiteral("the remote folder (%s)"), {Selection.first()});
    return Format(QStringLiteral("the remote item(s) (%s)"), {Selection.join(QStringLiteral(", "))});
}

QString ZipArchiveComment(const QString& Host, const QString& RemoteFolder, const QString& Title)
{
    return Format(QStringLiteral("Archived Site: %s, Folder: %s with %s"), {Host, RemoteFolder, Title});
}

QString ZipSaveFolderOf(const TFtpAppSettings& Settings)
{
    if (!Settings.ZipSaveFolder.isEmpty() && QFileInfo(Settings.ZipSaveFolder).isDir()) {
        // The options dialog keeps a typed folder as typed: without the "/", the archive's name
        // would run on from the folder's and land beside it; a relative one is the program's
        // working folder's.
        QString folder = QDir(Settings.ZipSaveFolder).absolutePath();
        AddTrailingSlash(folder);
        return folder;
    }
    return DesktopOrHomeFolder();
}

QString EnsureZipSaveFolder(TFtpAppSettings& Settings)
{
    const QString folder = ZipSaveFolderOf(Settings);
    // This repeats ZipSaveFolderOf's test so that a usable setting stays as typed, and only one
    // that is empty or names no folder is overwritten and saved.
    if (Settings.ZipSaveFolder.isEmpty() || !QFileInfo(Settings.ZipSaveFolder).isDir()) {
        Settings.ZipSaveFolder = folder;
        Settings.Save();
    }
    return folder;
}
