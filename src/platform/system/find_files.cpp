// FindFirst and friends over a snapshot of the folder's names (opendir) and stat of each match.
#include "platform/system/find_files.h"

#include "platform/rtl/file_names.h"
#include "platform/rtl/wildcard_match.h"
#include "platform/system/name_encoding.h"

#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

// Shared through F.FindHandle. Names is the folder's snapshot and Next is the index of the next
// name to try.
struct TFindState {
    QByteArray Folder; // encoded, with a trailing "/" unless empty
    QString Mask;      // empty for a literal name
    // The attribute bits that make FindNext skip an entry.
    int ExcludeAttr = 0;
    std::vector<QByteArray> Names;
    std::size_t Next = 0;
};

namespace {

// Fills F from the entry's status; false when the entry has vanished.
bool Describe(const QByteArray& path, const QByteArray& name, TSearchRec& F)
{
    struct stat st;
    // stat describes what a link leads to. lstat runs only when that fails, so a link that leads
    // nowhere is still listed as itself.
    if (::stat(path.constData(), &st) != 0 && ::lstat(path.constData(), &st) != 0)
        return false;
    int attr = 0;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) // a link here points nowhere
        attr |= faArchive;
    // Read-only is judged by the owner's write bit alone.
    if (!(st.st_mode & S_IWUSR))
        attr |= faReadOnly;
    if (name.startsWith('.'))
        attr |= faHidden;
    F.Name = DecodeName(name);
    F.Attr = attr;
    F.Size = S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode) ? 0 : std::int64_t(st.st_size);
    // Example: 5 s and 250000000 ns give 5250 ms.
    const qint64 msecs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    F.TimeStamp = QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(msecs));
    return true;
}

int FolderError(int error)
{
    // Only EACCES is told apart; every other failure to open the folder reads as a missing path.
    return error == EACCES ? win::ERROR_ACCESS_DENIED : win::ERROR_PATH_NOT_FOUND;
}

} // namespace

int FindFirst(const QString& Path, int Attr, TSearchRec& F)
{
    // Drops any earlier search still held by F.
    FindClose(F);
    auto state = std::make_shared<TFindState>();
    state->Folder = EncodeName(ExtractFilePath(Path));
    // Only hidden, system, volume and folder bits can exclude an entry. With Attr = faDirectory,
    // hidden, system and volume entries are skipped, and folders are listed.
    state->ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    const QString name = ExtractFileName(Path);
    // An empty folder part means the working folder.
    const QByteArray folder = state->Folder.isEmpty() ? QByteArray(".") : state->Folder;
    if (name.contains(u'*') || name.contains(u'?')) {
        // "*.*" is taken as "*", so names without a dot also match.
        state->Mask = name == u"*.*" ? QStringLiteral("*") : name;
        DIR* dir = ::opendir(folder.constData());
        if (!dir)
            return FolderError(errno);
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray entryName(entry->d_name);
            if (entryName != "." && entryName != "..")
                state->Names.push_back(entryName);
        }
        ::closedir(dir);
        // Sorted by bytes, so the order does not depend on the order readdir happens to give.
        std::sort(state->Names.begin(), state->Names.end());
    } else {
        struct stat st;
        if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return win::ERROR_PATH_NOT_FOUND;
        // A literal name is only queued here; whether it exists is settled by Describe in
        // FindNext.
        if (!name.isEmpty())
            state->Names.push_back(EncodeName(name));
    }
    F.FindHandle = state;
    const int result = FindNext(F);
    // Any failure of the first FindNext becomes ERROR_FILE_NOT_FOUND, and the search is dropped.
    if (result != 0) {
        FindClose(F);
        return win::ERROR_FILE_NOT_FOUND;
    }
    return 0;
}

int FindNext(TSearchRec& F)
{
    TFindState* state = F.FindHandle.get();
    if (!state)
        return win::ERROR_NO_MORE_FILES;
    while (state->Next < state->Names.size()) {
        const QByteArray& name = state->Names[state->Next++];
        // Names are matched on their decoded text, case-sensitively.
        if (!state->Mask.isEmpty() && !WildcardMatch(DecodeName(name), state->Mask, Qt::CaseSensitive))
            continue;
        TSearchRec found;
        // Names that vanished after the snapshot are skipped, not reported.
        if (!Describe(state->Folder + name, name, found) || (found.Attr & state->ExcludeAttr) != 0)
            continue;
        // The fields are copied one by one because assigning found whole would also replace
        // F.FindHandle and end the search.
        F.Name = found.Name;
        F.Size = found.Size;
        F.Attr = found.Attr;
        F.TimeStamp = found.TimeStamp;
        return 0;
    }
    return win::ERROR_NO_MORE_FILES;
}

void FindClose(TSearchRec& F)
{
    F.FindHandle.reset();
}
