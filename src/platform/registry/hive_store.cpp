// THiveStore: the in-memory keys of a root, and the user's registry file with its lock and merge.
#include "platform/registry/hive_store.h"

#include "platform/registry/hive_file.h"
#include "platform/rtl/application.h"
#include "platform/rtl/exception.h"
#include "platform/system/atomic_file.h"
#include "platform/system/error_text.h"
#include "platform/system/name_encoding.h"

#include <QtGlobal>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace win;

namespace {

// "$XDG_CONFIG_HOME/tarnwick-halyard/registry.reg", read from the environment now.
QByteArray RegistryFile()
{
    QByteArray base = qgetenv("XDG_CONFIG_HOME");
    if (!base.startsWith('/'))
        base = qgetenv("HOME") + "/.config";
    return base + "/tarnwick-halyard/registry.reg";
}

// Makes the folders on the way to File, each new one private to the user.
void MakeFolders(const QByteArray& File)
{
    for (qsizetype slash = File.indexOf('/', 1); slash > 0; slash = File.indexOf('/', slash + 1))
        ::mkdir(File.left(slash).constData(), 0700);
}

// An exclusive lock on a lock file, held while the object lives (the system drops it when the
// process dies).
class TFileLock {
public:
    explicit TFileLock(const QByteArray& Name)
    {
        fd_ = ::open(Name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                return;
            }
        }
    }
    ~TFileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

// What is wrong with a damaged file, for the message that tells the user: where it breaks off,
// and which lines were left out, with the first problem of each run (the first few runs).
QString DamageText(const THiveText& Read)
{
    QStringList parts;
    if (Read.Cut)
        parts << (Read.Lines == 0 ? QStringLiteral("it is empty")
                                  : QStringLiteral("it ends at line %1 without its closing line").arg(Read.Lines));
    if (!Read.Dropped.isEmpty()) {
        constexpr qsizetype Named = 5;
        QStringList runs;
        for (const THiveDroppedLines& run : Read.Dropped.first(std::min(Named, Read.Dropped.size()))) {
            runs << (run.First == run.Last ? QStringLiteral("line %1").arg(run.First)
                                           : QStringLiteral("lines %1-%2").arg(run.First).arg(run.Last)) +
                        QStringLiteral(" (%1)").arg(run.Problem);
        }
        if (Read.Dropped.size() > Named)
            runs << QStringLiteral("%1 more places").arg(Read.Dropped.size() - Named);
        parts << QStringLiteral("it could not read and left out ") + runs.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral("; "));
}

// The value of Key named as Other's value at Index; looked for at the same index first, as two
// copies of a key mostly hold their values in one order.
const THiveValue* Counterpart(const THiveKey& Key, const THiveKey& Other, std::size_t Index)
{
    const QString& name = Other.Values()[Index].Name;
    const std::vector<THiveValue>& values = Key.Values();
    return Index < values.size() && SameRegName(values[Index].Name, name) ? &values[Index] : Key.Value(name);
}

// Whether the values that both keys hold come in another order in Own than in Written (as after
// the key was deleted and made again).
bool Reordered(const THiveKey& Written, const THiveKey& Own)
{
    std::ptrdiff_t last = -1;
    for (std::size_t i = 0; i < Own.Values().size(); ++i) {
        if (const THiveValue* had = Counterpart(Written, Own, i)) {
            const std::ptrdiff_t index = had - Written.Values().data();
            if (index < last)
                return true;
            last = index;
        }
    }
    return false;
}

// Merges into File what Own changed against Written (what this process held at its last write):
// values set to something else or added, values and keys deleted, keys made, and the order of
// values that Own gave another. A key that Written held and File no longer does was deleted by
// another copy of the program, and stays deleted. A merge done twice gives what it gave once.
void MergeChanges(THiveKey& File, const THiveKey& Written, const THiveKey& Own)
{
    for (std::size_t i = 0; i < Written.Values().size(); ++i) {
        if (!Counterpart(Own, Written, i))
            File.DeleteValue(Written.Values()[i].Name);
    }
    for (std::size_t i = 0; i < Own.Values().size(); ++i) {
        const THiveValue& value = Own.Values()[i];
        const THiveValue* had = Counterpart(Written, Own, i);
        if (!had || had->Type != value.Type || had->Data != value.Data)
            File.SetValue(value.Name, value.Type, value.Data);
    }
    if (Reordered(Written, Own))
        File.OrderValuesLike(Own);
    for (const auto& [name, key] : Written.SubKeys()) {
        if (!Own.SubKey(name))
            File.DeleteSubKey(name);
    }
    static const THiveKey None;
    for (const auto& [name, key] : Own.SubKeys()) {
        const THiveKey* had = Written.SubKey(name);
        if (THiveKey* into = had ? File.SubKey(name) : &File.AddSubKey(name))
            MergeChanges(*into, had ? *had : None, *key);
    }
}

// Puts back into File the keys and values that Held holds and File lacks. A file that was damaged
// lost them to the damage, and a file that is gone lost them all: neither is a deletion by
// another copy of the program, so this process writes them back as it holds them.
void RestoreMissing(THiveKey& File, const THiveKey& Held)
{
    bool added = false;
    for (const THiveValue& value : Held.Values()) {
        if (!File.Value(value.Name)) {
            File.SetValue(value.Name, value.Type, value.Data);
            added = true;
        }
    }
    if (added)
        File.OrderValuesLike(Held);
    for (const auto& [name, key] : Held.SubKeys())
        RestoreMissing(File.AddSubKey(key->Name()), *key);
}

// The key at Path below Root, made with its parents where missing.
THiveKey& MakeKey(THiveKey& Root, const QStringList& Path)
{
    THiveKey* key = &Root;
    for (const QString& name : Path)
        key = &key->AddSubKey(name);
    return *key;
}

} // namespace

THiveStore* THiveStore::ForRoot(HKEY Root)
{
    static THiveStore localMachine(false);
    if (Root == HKEY_CURRENT_USER)
        return &CurrentUser();
    if (Root == HKEY_LOCAL_MACHINE)
        return &localMachine;
    return nullptr;
}

THiveStore& THiveStore::CurrentUser()
{
    static THiveStore currentUser(true);
    return currentUser;
}

template <class Body> auto THiveStore::Locked(Body body)
{
    std::unique_lock lock(mutex_);
    EnsureLoaded();
    auto result = body();
    Unlock(lock);
    return result;
}

void THiveStore::Unlock(std::unique_lock<std::mutex>& Lock)
{
    const QString message = std::exchange(message_, {});
    Lock.unlock();
    if (!message.isEmpty())
        TApplication::ReportException(Exception(message));
}

void THiveStore::Tell(const QString& Message)
{
    message_ += (message_.isEmpty() ? QString() : QStringLiteral("\n")) + Message;
}

std::optional<QByteArray> THiveStore::ReadDisk(int& Error) const
{
    Error = 0;
    const int fd = ::open(EncodeName(fileName_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            Error = errno;
        return std::nullopt;
    }
    struct stat info {};
    QByteArray content;
    if (::fstat(fd, &info) != 0) {
        Error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        Error = EISDIR;
    } else {
        // Read straight into the content, sized by the file; a file that grew meanwhile is read on.
        constexpr qsizetype Step = 4096;
        content.resize(qsizetype(info.st_size) + 1);
        qsizetype got = 0;
        for (;;) {
            if (got == content.size())
                content.resize(got + Step);
            const ssize_t n = ::read(fd, content.data() + got, size_t(content.size() - got));
            if (n > 0) {
                got += n;
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                Error = errno;
                break;
            }
        }
        content.truncate(got);
    }
    ::close(fd);
    if (Error != 0)
        return std::nullopt;
    return content;
}

void THiveStore::EnsureLoaded()
{
    if (loaded_ || !fileBacked_)
        return;
    loaded_ = true;
    fileName_ = DecodeName(RegistryFile());
    int error = 0;
    disk_ = ReadDisk(error);
    if (error != 0) {
        saving_ = false;
        Tell(QStringLiteral("The settings file \"%1\" cannot be read (%2). The program starts with default "
                            "settings and does not save them during this run.")
                 .arg(fileName_, SysErrorMessage(error)));
        return;
    }
    if (!disk_)
        return;
    THiveText read = ReadHiveText(*disk_);
    if (!read.Damaged()) {
        SetLoaded(std::move(read.Root));
        return;
    }
    {
        // Look again under the lock: another copy of the program may be replacing the file now.
        const TFileLock lock(EncodeName(fileName_) + ".lock");
        disk_ = ReadDisk(error);
        if (lock.Error() != 0 || error != 0) {
            saving_ = false;
            Tell(QStringLiteral("The settings file \"%1\" is damaged and cannot be set aside (%2). The program "
                                "goes on with what it could read and does not save the settings during this run.")
                     .arg(fileName_, SysErrorMessage(error ? error : lock.Error())));
            SetLoaded(std::move(read.Root));
            return;
        }
        if (disk_)
            SetLoaded(ParseOrSetAside(*disk_));
    }
    // What was read from a damaged file becomes the file at once, whatever becomes of this run.
    if (changed_)
        WritePending();
}

void THiveStore::SetLoaded(THiveKey Root)
{
    own_ = Root;
    ownFound_ = {};
    // Where the file is gone, everything this process holds is still to be written.
    file_ = disk_ ? Root : THiveKey();
    ownWritten_ = file_;
    SetRoot(std::move(Root));
}

THiveKey THiveStore::ParseOrSetAside(const QByteArray& Content, bool* Damaged)
{
    THiveText read = ReadHiveText(Content);
    if (Damaged)
        *Damaged = read.Damaged();
    if (!read.Damaged())
        return std::move(read.Root);
    const QByteArray file = EncodeName(fileName_);
    QByteArray backup = file + ".bad";
    struct stat info {};
    for (int n = 2; ::lstat(backup.constData(), &info) == 0; ++n)
        backup = file + ".bad" + QByteArray::number(n);
    if (::rename(file.constData(), backup.constData()) != 0) {
        const int error = errno;
        saving_ = false;
        Tell(QStringLiteral("The settings file \"%1\" is damaged: %2. It cannot be set aside (%3); the program "
                            "goes on with what it could read and does not save the settings during this run.")
                 .arg(fileName_, DamageText(read), SysErrorMessage(error)));
        return std::move(read.Root);
    }
    disk_.reset();
    changed_ = true;
    Tell(QStringLiteral("The settings file \"%1\" is damaged: %2. Everything else in it was kept, and the whole "
                        "damaged file was kept as \"%3\".")
             .arg(fileName_, DamageText(read), DecodeName(backup)));
    return std::move(read.Root);
}

THiveKey* THiveStore::FindKey(THiveKey& Tree, TFound& Found, const QString& Path)
{
    if (Found.Key && Path == Found.Path)
        return Found.Key;
    THiveKey* key = Tree.Find(SplitRegPath(Path));
    if (key)
        Found = {Path, key};
    return key;
}

THiveKey* THiveStore::Adopt(const QStringList& Path)
{
    THiveKey* mine = &own_;
    THiveKey* written = &ownWritten_;
    for (const QString& name : Path) {
        THiveKey* next = mine->SubKey(name);
        if (!next) {
            next = &mine->AddSubKey(name);
            if (written)
                written = &written->AddSubKey(name);
        } else if (written) {
            written = written->SubKey(name);
        }
        mine = next;
    }
    return written;
}

void THiveStore::Seed(THiveKey Root)
{
    std::lock_guard lock(mutex_);
    if (!fileBacked_)
        SetRoot(std::move(Root));
}

void THiveStore::SetRoot(THiveKey Root)
{
    root_ = std::move(Root);
    found_ = {};
}

void THiveStore::ForgetFound()
{
    found_ = {};
    ownFound_ = {};
}

// Whether the keys of Path that do not exist yet may be created.
static bool CanCreate(THiveKey& Root, const QStringList& Path)
{
    if (Path.size() > MaxRegKeyDepth)
        return false;
    THiveKey* key = &Root;
    for (const QString& name : Path) {
        if (key)
            key = key->SubKey(name);
        if (!key && !IsValidRegKeyName(name))
            return false;
    }
    return true;
}

LONG THiveStore::OpenKey(const QString& Path, bool CanCreateKey)
{
    return Locked([&] {
        if (!FindKey(Path)) {
            if (!CanCreateKey)
                return ERROR_FILE_NOT_FOUND;
            if (!fileBacked_)
                return ERROR_ACCESS_DENIED;
            const QStringList path = SplitRegPath(Path);
            if (!CanCreate(root_, path))
                return ERROR_INVALID_PARAMETER;
            MakeKey(root_, path);
            if (!FindKey(own_, ownFound_, Path)) {
                MakeKey(own_, path);
                changed_ = true;
            }
        }
        ++openKeys_;
        return ERROR_SUCCESS;
    });
}

void THiveStore::CloseKey()
{
    Locked([&] {
        if (openKeys_ > 0 && --openKeys_ == 0)
            WritePending();
        return 0;
    });
}

bool THiveStore::Read(const QString& Path, const std::function<void(const THiveKey& Key)>& Use)
{
    return Locked([&] {
        const THiveKey* key = FindKey(Path);
        if (key)
            Use(*key);
        return key != nullptr;
    });
}

LONG THiveStore::SetValue(const QString& Path, const QString& Name, DWORD Type, const QByteArray& Data)
{
    return Locked([&] {
        if (!fileBacked_)
            return ERROR_ACCESS_DENIED;
        THiveKey* key = FindKey(Path);
        if (!IsValidRegValueName(Name) || (!key && !CanCreate(root_, SplitRegPath(Path))))
            return ERROR_INVALID_PARAMETER;
        THiveKey* mine = FindKey(own_, ownFound_, Path);
        const THiveValue* had = mine ? mine->Value(Name) : nullptr;
        // Written again as this process had it: no change, whatever another copy saved meanwhile.
        if (had && had->Type == Type && had->Data == Data)
            return ERROR_SUCCESS;
        (mine ? *mine : MakeKey(own_, SplitRegPath(Path))).SetValue(Name, Type, Data);
        (key ? *key : MakeKey(root_, SplitRegPath(Path))).SetValue(Name, Type, Data);
        changed_ = true;
        return ERROR_SUCCESS;
    });
}

LONG THiveStore::DeleteValue(const QString& Path, const QString& Name)
{
    return Locked([&] {
        if (!fileBacked_)
            return ERROR_ACCESS_DENIED;
        THiveKey* key = FindKey(Path);
        if (!key || !key->Value(Name))
            return ERROR_FILE_NOT_FOUND;
        const THiveValue value = *key->Value(Name);
        key->DeleteValue(Name);
        const QStringList path = SplitRegPath(Path);
        THiveKey* written = Adopt(path);
        if (!own_.Find(path)->DeleteValue(Name) && written)
            written->SetValue(value.Name, value.Type, value.Data);
        changed_ = true;
        return ERROR_SUCCESS;
    });
}

LONG THiveStore::DeleteKey(const QString& Path)
{
    return Locked([&] {
        if (!fileBacked_ || SplitRegPath(Path).isEmpty())
            return ERROR_ACCESS_DENIED;
        if (!FindKey(Path))
            return ERROR_FILE_NOT_FOUND;
        const QStringList path = SplitRegPath(Path);
        const QStringList parent = path.mid(0, path.size() - 1);
        root_.Find(parent)->DeleteSubKey(path.last());
        THiveKey* written = Adopt(parent);
        if (!own_.Find(parent)->DeleteSubKey(path.last()) && written)
            written->AddSubKey(path.last());
        ForgetFound();
        changed_ = true;
        return ERROR_SUCCESS;
    });
}

bool THiveStore::WritePending(bool CheckFile)
{
    if (!fileBacked_ || (!changed_ && !CheckFile))
        return true;
    if (!saving_) {
        changed_ = false;
        return true;
    }
    const QByteArray file = EncodeName(fileName_);
    MakeFolders(file);
    int error = 0;
    {
        const TFileLock lock(file + ".lock");
        error = lock.Error();
        std::optional<QByteArray> now;
        if (error == 0)
            now = ReadDisk(error);
        if (error == 0) {
            if (now != disk_) {
                // Another copy of the program wrote the file, or it was damaged or removed.
                disk_ = now;
                bool lost = !now;
                file_ = now ? ParseOrSetAside(*now, &lost) : THiveKey();
                if (!saving_) {
                    changed_ = false;
                    return true;
                }
                if (lost) {
                    // What reads see: the file as this process last read or wrote it (what other
                    // copies saved included), with this process's changes since.
                    RestoreMissing(file_, root_);
                    changed_ = true;
                }
            }
            if (!changed_)
                return true;
            // After a failed write file_ holds the merge already; merging again changes nothing.
            MergeChanges(file_, ownWritten_, own_);
            const QByteArray text = WriteHiveText(file_);
            if (disk_ != text)
                error = WriteFileAtomically(fileName_, text);
            if (error == 0) {
                disk_ = text;
                SetRoot(file_);
                ownWritten_ = own_;
                changed_ = false;
                return true;
            }
        }
    }
    qWarning("The settings could not be saved to %s: %s", file.constData(),
             qPrintable(SysErrorMessage(error)));
    if (!toldWriteFailure_) {
        toldWriteFailure_ = true;
        Tell(QStringLiteral("The settings could not be saved to \"%1\" (%2).")
                 .arg(fileName_, SysErrorMessage(error)));
    }
    return false;
}

bool THiveStore::Flush()
{
    return Locked([&] { return WritePending(true); });
}

void THiveStore::Unload()
{
    std::unique_lock lock(mutex_);
    if (!fileBacked_)
        return;
    if (loaded_)
        WritePending();
    loaded_ = false;
    fileName_.clear();
    SetRoot(THiveKey());
    own_ = THiveKey();
    ownWritten_ = THiveKey();
    file_ = THiveKey();
    ForgetFound();
    disk_.reset();
    changed_ = false;
    openKeys_ = 0;
    saving_ = true;
    toldWriteFailure_ = false;
    Unlock(lock);
}

QString THiveStore::FileName() const
{
    std::lock_guard lock(mutex_);
    return fileName_;
}
