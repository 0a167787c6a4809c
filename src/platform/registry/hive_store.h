// THiveStore: the keys and values behind one registry root. HKEY_CURRENT_USER is kept in the file
// $XDG_CONFIG_HOME/tarnwick-halyard/registry.reg (mode 0600; ~/.config when XDG_CONFIG_HOME is not
// an absolute path); HKEY_LOCAL_MACHINE is read-only and empty unless a test seeds it.
//
// The user's file is read on first use. Changes are kept in memory and written in one batch when
// the last open key is closed, on Flush and at program end; never once per value. A batch is
// written under a lock file ("registry.reg.lock"): the file is read again, and only what this
// process changed since its last write is merged into it: the values it set to something other
// than it had, the values and keys it deleted, the keys it made. Writing a value again as this
// process had it changes nothing, so a copy of the program that saves all its settings at its end
// leaves what another copy saved meanwhile as that copy saved it. Where both changed one value,
// the later write wins; a key that another copy deleted stays deleted, even where this process
// changed values in it. The new content goes to a temporary file that is flushed to the disk and
// renamed over the old one, so the file on disk is always whole. After a write, reads see the file
// as written, what other copies saved included.
//
// A damaged file (a line that cannot be read, or a file cut short: see hive_file.h) keeps every
// key and value that can be read: the whole file is renamed to "registry.reg.bad" (or .bad2, .bad3
// ...) beside it, what was read is written as the new file at once, and one message tells the user
// which lines were left out. A file damaged or removed while the program runs is found at the next
// write or Flush: what it lacks of the keys and values this process holds is no deletion, and goes
// back into it with this process's changes. A file that exists but cannot be read is never written
// during the run. The messages go through the application's exception prompt.
//
// Paths are key names separated by "\" (see SplitRegPath); all calls are thread-safe.
#pragma once

#include "platform/registry/hive.h"

#include <QString>
#include <functional>
#include <mutex>
#include <optional>

class THiveStore {
public:
    // The store of HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE; null for any other root.
    static THiveStore* ForRoot(win::HKEY Root);
    static THiveStore& CurrentUser();

    // Opens the key at Path, creating it and its parents when CanCreate is set. ERROR_SUCCESS
    // counts an open key; ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED (creating in a read-only root)
    // or ERROR_INVALID_PARAMETER (a bad name or too deep) do not.
    win::LONG OpenKey(const QString& Path, bool CanCreate);
    // Closes one open key; closing the last one writes the pending changes.
    void CloseKey();

    // Runs Use on the key at Path (under the store's lock: Use must not call the store); false,
    // without calling Use, when the key does not exist.
    bool Read(const QString& Path, const std::function<void(const THiveKey& Key)>& Use);

    // Sets a value, creating the key at Path and its parents when missing.
    win::LONG SetValue(const QString& Path, const QString& Name, win::DWORD Type, const QByteArray& Data);
    // ERROR_FILE_NOT_FOUND when there is no such value.
    win::LONG DeleteValue(const QString& Path, const QString& Name);
    // Deletes the key with all its subkeys and values; the root itself cannot be deleted.
    win::LONG DeleteKey(const QString& Path);

    // Writes the pending changes now; false when they could not be written (they stay pending).
    // Also without pending changes, a file damaged or removed since it was last read or written
    // is written again with what this process holds (the program's end calls this).
    bool Flush();
    // Writes the pending changes and forgets the keys: the next call reads the file again, from
    // where XDG_CONFIG_HOME then points. For tests and benchmarks.
    void Unload();
    // The user's file, once it has been read; empty for a root without a file.
    QString FileName() const;

    // Tests only: replaces the keys of a read-only root, to seed HKEY_LOCAL_MACHINE.
    void Seed(THiveKey Root);

private:
    // The key last found in a tree under a path, as calls come in runs on one key.
    struct TFound {
        QString Path;
        THiveKey* Key = nullptr;
    };

    explicit THiveStore(bool FileBacked) : fileBacked_(FileBacked) {}

    // Runs Body with the store locked and loaded, then reports what it has to tell the user.
    template <class Body> auto Locked(Body body);
    void Unlock(std::unique_lock<std::mutex>& Lock);
    void EnsureLoaded();
    // The file's current content; nothing when there is no file. Raises nothing: a read error
    // goes into Error.
    std::optional<QByteArray> ReadDisk(int& Error) const;
    // Parses the file's content; a damaged file is moved aside (Damaged, when given, says so),
    // and what could be read from it is to be written as the new file.
    THiveKey ParseOrSetAside(const QByteArray& Content, bool* Damaged = nullptr);
    // The keys read from the file (disk_ is their content; none where the file is gone) become
    // what reads see and what this process holds.
    void SetLoaded(THiveKey Root);
    // The key at Path in Tree, or null.
    static THiveKey* FindKey(THiveKey& Tree, TFound& Found, const QString& Path);
    THiveKey* FindKey(const QString& Path) { return FindKey(root_, found_, Path); }
    // Where this process's own keys lack a key of Path that reads see (another copy saved it and a
    // write merged it in), takes it into them and into those as last written, so that a deletion
    // of it or in it is merged as one. Gives the key in ownWritten_, or null where this process
    // made the key itself since its last write.
    THiveKey* Adopt(const QStringList& Path);
    void SetRoot(THiveKey Root);
    void ForgetFound();
    // Writes the pending changes; with CheckFile, also looks whether the file was damaged or
    // removed, and writes it again then.
    bool WritePending(bool CheckFile = false);
    void Tell(const QString& Message);

    const bool fileBacked_;
    mutable std::mutex mutex_;
    bool loaded_ = false;
    QString fileName_;
    // What reads see: the file as last read or written, with this process's changes since.
    THiveKey root_;
    TFound found_;
    // This process's own keys: the file as it first read it, with every change this process made.
    THiveKey own_;
    TFound ownFound_;
    // own_ as it was at the last write: where own_ differs from it is what the next write merges.
    THiveKey ownWritten_;
    // The file's content as last read or written; nothing when there was no file.
    std::optional<QByteArray> disk_;
    // The keys of disk_.
    THiveKey file_;
    // own_ was changed since the last write.
    bool changed_ = false;
    int openKeys_ = 0;
    // False after the file could not be read, or a damaged file could not be set aside.
    bool saving_ = true;
    bool toldWriteFailure_ = false;
    QString message_;
};
