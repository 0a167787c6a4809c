// TSessionState: the variables, lists and event sounds the main window's FTP work shares.
#pragma once

#include "session/request_record.h"
#include "session/session_job.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class IEditorTempFiles;
struct TSessionListeners;

// The client's Tag beyond the request codes 1 to 41: a login runs (written by the session for the
// client's readers; the session keeps where its login stands in its request record).
enum : int { TagLogin = 1000 };
// The event sounds (PlayEventSound); each is a bit of the settings' SoundBitField.
enum TEventSound : int { SoundConnect = 0, SoundCompleted = 1, SoundError = 2, SoundGet = 3, SoundPut = 4 };

// Written on the GUI thread only. The listing cache compares remote folders with case: "/Docs/"
// and "/docs/" are two folders.
class TSessionState {
public:
    TSessionState(const TSessionListeners& Listeners, TSessionJob& Job, TRequestRecord& Request);

    // Always ends in "/".
    QString CurrentRemoteFolder;
    // The ItemName of the server profile of this session; the session's connection alone changes
    // it, through its commands.
    const QString& CurrentSiteName() const { return currentSiteName_; }
    // Remote folder to the file its cached listing is in; AddDirResult adds to it.
    const std::map<QString, QString>& GetDirResultList() const { return dirResultList_; }
    // The program's temporary local files (previews, downloaded images, edited documents), kept
    // by the editor area, which registers them here for its life (null: none).
    void SetEditorTempFiles(IEditorTempFiles* Files) { editorTempFiles_ = Files; }
    bool IsEditorTempFile(const QString& LocalFile) const;

    // Keeps CacheFile as the listing of Folder, deleting the file of an older listing of it.
    void AddDirResult(const QString& Folder, const QString& CacheFile);

    // Plays the sound of Event when the settings' PlaySounds is on, its bit of SoundBitField is
    // set and its sound file exists.
    void PlayEventSound(int Event) const;
    // Ends all queue and recursion state (the job's reset, and the queue's kind in the request
    // record); with PlaySound the completion sound plays. A step waiting for the end of the queue
    // (the record's completion) runs unless KeepPending; then the ended queue's failures are
    // forgotten.
    void ResetTransferQueue(bool PlaySound, bool KeepPending);
    // Deletes the cached listings, "FTP.tmp" of the program's folder and the editor's temporary
    // files that no open document is kept in, and empties the queue and the history list.
    void ClearListingCache();
    void SetStatusText(const QString& Text, int Panel);
    // Count of two or more shows the transfer window's multi-file bar for that many files, the
    // window shown when Visible; fewer reset the window.
    void ShowMultiProgress(int Count, bool Visible);

private:
    // The connection alone changes the session's site, through its commands.
    friend class TSiteConnection;

    const TSessionListeners& listeners_;
    TSessionJob& job_;
    TRequestRecord& request_;
    std::map<QString, QString> dirResultList_;
    IEditorTempFiles* editorTempFiles_ = nullptr;
    QString currentSiteName_;
};
