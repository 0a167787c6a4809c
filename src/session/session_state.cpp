// TSessionState: clearing the queue and the listing cache, event sounds, remembered answers.
#include "session/session_state.h"

#include "platform/sound/play_sound.h"
#include "platform/system/program_folder.h"
#include "session/editor_temp_files.h"
#include "session/session_listeners.h"
#include "session/transfer_ui.h"
#include "settings/app_settings.h"

#include <QFile>

TSessionState::TSessionState(const TSessionListeners& Listeners, TSessionJob& Job, TRequestRecord& Request)
    : listeners_(Listeners), job_(Job), request_(Request)
{
}

void TSessionState::AddDirResult(const QString& Folder, const QString& CacheFile)
{
    // try_emplace inserts only when Folder has no listing yet. Otherwise the old file is deleted
    // unless it is the same path, which would delete the new listing, and then the entry is
    // repointed.
    auto [entry, added] = dirResultList_.try_emplace(Folder, CacheFile);
    if (!added) {
        if (entry->second != CacheFile)
            QFile::remove(entry->second);
        entry->second = CacheFile;
    }
}

void TSessionState::PlayEventSound(int Event) const
{
    const TFtpAppSettings& settings = *AppSettings();
    // The range check comes before the shift and the array index. Event values 0 to 4 pick the
    // files below in the enum's order, and the bit of Event must be set in SoundBitField.
    if (!settings.PlaySounds || Event < SoundConnect || Event > SoundPut || !(settings.SoundBitField & (1 << Event)))
        return;
    const QString* const files[] = {&settings.SoundConnect, &settings.SoundCompleted, &settings.SoundError,
                                    &settings.SoundGet, &settings.SoundPut};
    PlaySound(*files[Event]);
}

void TSessionState::ResetTransferQueue(bool PlaySound, bool KeepPending)
{
    // The job and the queue end before the completion runs. This way a completion that starts a
    // new queue finds a clean state.
    job_.Reset();
    request_.EndQueue();
    if (PlaySound)
        PlayEventSound(SoundCompleted);
    if (!KeepPending)
        request_.RunQueueCompletion();
    // The failures of the queue that ended have been told (the completion read them); a queue
    // the completion started keeps its own.
    if (request_.Current().Queue == TSessionStep::None)
        job_.ForgetFailures();
}

// The search is stopped first because it reads the cached listing files deleted below.
void TSessionState::ClearListingCache()
{
    listeners_.Tabs->StopSearch();
    job_.Reset();
    request_.EndQueue();
    listeners_.Tabs->ClearHistory();
    QFile::remove(ProgramFolder() + QStringLiteral("FTP.tmp"));
    for (const auto& [folder, cacheFile] : dirResultList_)
        QFile::remove(cacheFile);
    dirResultList_.clear();
    // A null editorTempFiles_ means no editor area is registered, so there is nothing to delete.
    if (editorTempFiles_)
        editorTempFiles_->DeleteUnused();
}

bool TSessionState::IsEditorTempFile(const QString& LocalFile) const
{
    return editorTempFiles_ && editorTempFiles_->Contains(LocalFile);
}

void TSessionState::SetStatusText(const QString& Text, int Panel)
{
    listeners_.Status->SetStatusText(Text, Panel);
}

void TSessionState::ShowMultiProgress(int Count, bool Visible)
{
    ITransferUI& progress = *listeners_.Transfers;
    // Any Count below 2, including 0 and negative values, resets the window instead of showing the
    // multi-file bar.
    if (Count < 2)
        progress.ResetProgress();
    else
        progress.StartMultiProgress(Count, Visible);
}
