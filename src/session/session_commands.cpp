// TSessionEngine: the requests the user starts, each with what follows it, and the waits for the
// end of a document's upload, for an idle client and for the end of the session.
#include "session/session_engine.h"

#include "ftp/client/ftp_request_wrappers.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "routines/path_routines.h"

void TSessionEngine::ChangeFolder(const QString& Path, std::function<void()> Then)
{
    if (Then)
        job_.ListThen(std::move(Then));
    FtpChangeDir(client_, Path);
}

void TSessionEngine::ChangeFolderUp()
{
    FtpChangeDirUp(client_);
}

void TSessionEngine::RefreshFolder()
{
    const auto& cache = state_.GetDirResultList();
    const auto cached = cache.find(state_.CurrentRemoteFolder);
    if (cached == cache.end())
        ListCurrentFolder();
    else
        FtpGetDirListing(client_, QString(), cached->second);
}

void TSessionEngine::MakeFolder(const QString& Name)
{
    FtpMakeDir(client_, Name);
}

void TSessionEngine::Rename(const QString& OldName, const QString& NewName)
{
    FtpRename(client_, NewName, OldName);
}

void TSessionEngine::SetPermissions(const QString& Entry, int Mode, const QString& Attributes, const QString& NewName)
{
    job_.FollowPermissionCommand(Entry, Attributes, NewName);
    FtpSendCommand(client_, Format(QStringLiteral("SITE CHMOD %d %s"), {Mode, Entry}));
}

void TSessionEngine::Quote(const QString& Command)
{
    FtpSendCommand(client_, Command);
}

void TSessionEngine::PrintWorkingFolder()
{
    FtpPrintWorkingDir(client_);
}

void TSessionEngine::SetTransferType(bool Binary)
{
    FtpSetTransferType(client_, Binary, -1);
}

void TSessionEngine::Disconnect(std::function<void()> Ended)
{
    if (Ended)
        sessionEndWaiters_.push_back(std::move(Ended));
    FtpDisconnect(client_);
}

void TSessionEngine::Abort()
{
    FtpAbort(client_);
}

void TSessionEngine::UploadDocument(const QString& LocalFile, const QString& Remote, bool ThenChangeFolder,
                                    std::function<void(const QString& Failure)> Done)
{
    if (ThenChangeFolder)
        job_.ChangeToUploadFolderAfterUpload();
    documentUpload_ = LocalFile;
    documentRemote_ = Remote;
    documentUploadDone_ = std::move(Done);
    savingDocument_ = true;
    TransferFile(LocalFile, Remote, TSessionStep::Upload);
}

void TSessionEngine::DocumentUploadEnded(const TRequestEnd& End)
{
    if (!documentUploadDone_)
        return;
    // The transfer type changed first, and the session has gone on with the upload.
    if (End.Request == ftpTypeSetAsync && End.Error == 0 && client_.State() != ftpReady)
        return;
    const bool saved = End.Request == ftpPutAsync && End.LocalFile == documentUpload_ && End.Error == 0 &&
                       (End.Reply == 226 || End.Reply == 250);
    const auto done = std::exchange(documentUploadDone_, nullptr);
    documentUpload_.clear();
    const QString failure = saved ? QString() : End.Reason.isEmpty() ? QString::number(End.Error) : End.Reason;
    if (!saved) {
        const QString text = Format(QStringLiteral("* %s of %s failed: %s"),
                                    {QStringLiteral("File Upload"), ExtractRemoteName(documentRemote_), failure});
        state_.SetStatusText(text, 3);
        // The listing the failure fetched again shows the document's failure when it is in.
        if (!job_.TakeRefusal().isEmpty())
            job_.KeepRefusal(text);
    }
    done(failure);
}

void TSessionEngine::WhenIdle(std::function<void()> Then)
{
    idleWaiters_.push_back(std::move(Then));
}

void TSessionEngine::RunIdleWaiters()
{
    // A request that ended but whose end is still to be handled may start the next step (the
    // listing after a failed upload): the session is idle only once that end has been handled.
    if (client_.RequestEndWaiting() || (client_.Connected() && client_.State() != ftpReady))
        return;
    savingDocument_ = false;
    // A waiter may wait again.
    for (const auto& waiter : std::exchange(idleWaiters_, {}))
        waiter();
}

void TSessionEngine::RunSessionEndWaiters()
{
    for (const auto& waiter : std::exchange(sessionEndWaiters_, {}))
        waiter();
}

void TSessionEngine::DeliverRequestEnds()
{
    client_.DeliverRequestEnds();
}

void TSessionEngine::LogWinsockVersion()
{
    TStringList lines;
    AddWinsockVersion(lines);
    for (int i = 0; i < lines.Count(); ++i)
        log_.AddLogLine(lines.Strings(i));
}

bool TSessionEngine::Ready() const
{
    return client_.Connected() && client_.State() == ftpReady;
}
