// File and temporary-file routines.
#include "routines/file_routines.h"

#include "platform/rtl/file_names.h"
#include "platform/system/files.h"
#include "platform/system/find_files.h"
#include "platform/system/name_encoding.h"
#include "platform/system/temp_files.h"
#include "routines/path_routines.h"

#include <cerrno>
#include <cstdio>

QString GetTempFolder()
{
    return win::GetTempPath();
}

QString MakeTempFileName(const QString& Folder, const QString& Prefix)
{
    return win::GetTempFileName(Folder, Prefix);
}

QString MakeTempFileWithExt(const QString& Name, const QString& Extension, bool DeleteCreated)
{
    // "txt" becomes ".txt"; ".txt" and an empty extension stay as given.
    const QString extension =
        Extension.isEmpty() || Extension.startsWith(u'.') ? Extension : u'.' + Extension;
    // A kept file is moved to its new name; a name taken meanwhile makes another try.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString created = MakeTempFileName(GetTempFolder(), Name);
        if (created.isEmpty())
            return {};
        // Once the file is gone, only the number in its name reserves it, so the name with the new
        // extension is returned without any rename.
        if (DeleteCreated)
            DeleteFile(created);
        if (extension.isEmpty())
            return created;
        const QString renamed = ChangeFileExt(created, extension);
        if (DeleteCreated || RenameToNewName(created, renamed))
            return renamed;
        // errno is kept before DeleteFile can change it: only EEXIST, a name taken meanwhile, is
        // worth another try.
        const int error = errno;
        DeleteFile(created);
        if (error != EEXIST)
            return {};
    }
    // After 100 taken names the routine gives up.
    return {};
}

std::int64_t FileSizeByName(const QString& Name)
{
    // A negative result of FileSizeOf is clamped to 0.
    return std::max<std::int64_t>(FileSizeOf(Name), 0);
}

bool DeleteFileIfExists(const QString& Name)
{
    return FileExists(Name) && DeleteFile(Name);
}

bool FolderHasFiles(const QString& Folder, bool Recurse)
{
    QString folder = Folder;
    AddBackslashInPlace(folder);
    TSearchRec entry;
    bool found = false;
    for (int rc = FindFirst(folder + u'*', faAnyFile, entry); rc == 0 && !found; rc = FindNext(entry)) {
        // Linked folders are skipped, so a link back up the tree cannot make the recursion
        // endless. For a file, only the archive attribute may be set, with or without hidden, so a
        // read-only or system file does not count.
        if ((entry.Attr & faDirectory) != 0)
            found =
                Recurse && !IsSymbolicLink(folder + entry.Name) && FolderHasFiles(folder + entry.Name, true);
        else // a name starting with "." makes a hidden file, still a file
            found = (entry.Attr & ~faHidden) == faArchive;
    }
    FindClose(entry);
    return found;
}
