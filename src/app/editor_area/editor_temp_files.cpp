// TEditorTempFiles.
#include "app/editor_area/editor_temp_files.h"

#include "platform/system/temp_files.h"

#include <QFile>
#include <QFileInfo>

TEditorTempFiles::TEditorTempFiles(std::function<bool(const QString& File)> InUse) : inUse_(std::move(InUse)) {}

TEditorTempFiles::~TEditorTempFiles()
{
    // Every file recorded is removed, in use or not, when it lies in the temporary folder.
    for (const QString& file : files_)
        Delete(file);
}

void TEditorTempFiles::Add(const QString& File)
{
    files_.insert(File);
}

QStringList TEditorTempFiles::Files() const
{
    return QStringList(files_.begin(), files_.end());
}

bool TEditorTempFiles::Contains(const QString& LocalFile) const
{
    return files_.count(LocalFile) > 0;
}

void TEditorTempFiles::DeleteUnused()
{
    for (auto it = files_.begin(); it != files_.end();) {
        if (inUse_(*it)) {
            ++it;
            continue;
        }
        Delete(*it);
        // A file not in use is forgotten even when Delete leaves it on disk. erase hands back the
        // next entry, so the loop goes on.
        it = files_.erase(it);
    }
}

void TEditorTempFiles::Delete(const QString& File)
{
    const QString tempFolder = win::GetTempPath();
    // The file's folder plus "/" must equal the temporary folder exactly, so files in its
    // subfolders are kept. An empty temporary folder deletes nothing.
    if (!tempFolder.isEmpty() && QFileInfo(File).absolutePath() + QLatin1Char('/') == tempFolder)
        QFile::remove(File);
}
