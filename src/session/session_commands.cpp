// TSessionEngine: the requests the user starts, each with what follows it, and the waits for the
// end of a document's upload, for an idle client and for the end of the session.
#include "session/session_engine.h"

#include "ftp/client/ftp_request_wrappers.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "routines/path_routines.h"

void TSessionEngine::Ask(const TAskedRequest& Asked)
{
    // A copy: a client that refuses to start the request ends it in the record at once.
    const TAskedRequest asked = Asked;
    request_.Ask(asked);
    switch (asked.Step) {
    case TSessionRequestStep::Idle: break;
    case TSessionRequestStep::Connecting: FtpConnect(client_); break;
    case TSessionRequestStep::SendingUser: FtpSendUser(client_); break;
    case TSessionRequestStep::SendingPassword: FtpSendPassword(client_); break;
    case TSessionRequestStep::LoginFolder:
    case TSessionRequestStep::ReadingFolder: FtpPrintWorkingDir(client_); break;
    case TSessionRequestStep::LoginSystem: FtpSystem(client_); break;
    case TSessionRequestStep::ChangingFolder:
        FtpChangeDir(client_, asked.Remote);
        // An empty name starts nothing: the status line says so.
        if (asked.Remote.isEmpty())
            request_.End();
        break;
    case TSessionRequestStep::ChangingFolderUp: FtpChangeDirUp(client_); break;
    case TSessionRequestStep::Listing: FtpGetDirListing(client_, QString(), asked.Local); break;
    case TSessionRequestStep::SettingType: FtpSetTransferType(client_, asked.Binary, -1); break;
    case TSessionRequestStep::Downloading: FtpDownload(client_, asked.Local, asked.Remote, asked.Binary, asked.Size); break;
    case TSessionRequestStep::Uploading: FtpUpload(client_, asked.Local, asked.Remote, asked.Binary); break;
    case TSessionRequestStep::MakingFolder: FtpMakeDir(client_, asked.Remote); break;
    case TSessionRequestStep::RemovingFolder: FtpRemoveDir(client_, asked.Remote); break;
    case TSessionRequestStep::DeletingFile: FtpDeleteFile(client_, asked.Remote); break;
    case TSessionRequestStep::Renaming: FtpRename(client_, asked.NewName, asked.Remote); break;
    case TSessionRequestStep::SendingCommand: FtpSendCommand(client_, asked.Command); break;
    case TSessionRequestStep::Disconnecting: FtpDisconnect(client_); break;
    }
}

void TSessionEngine::ChangeFolder(const QString& Path, std::function<void()> Then)
{
    if (Then)
        request_.ListThen(std::move(Then));
    Ask({TSessionRequestStep::ChangingFolder, Path});
}

void TSessionEngine::ChangeFolderUp()
{
    Ask({TSessionRequestStep::ChangingFolderUp});
}

void TSessionEngine::RefreshFolder()
{
    const auto& cache = state_.GetDirResultList();
    const auto cached = cache.find(state_.CurrentRemoteFolder);
    if (cached == cache.end())
        ListCurrentFolder();
    else
        Ask({TSessionRequestStep::Listing, state_.CurrentRemoteFolder, cached->second});
}

void TSessionEngine::MakeFolder(const QString& Name)
{
    Ask({TSessionRequestStep::MakingFolder, Name});
}

void TSessionEngine::Rename(const QString& OldName, const QString& NewName)
{
    Ask({.Step = TSessionRequestStep::Renaming, .Remote = OldName, .NewName = NewName});
}

void TSessionEngine::SetPermissions(const QString& Entry, int Mode, const QString& Attributes, const QString& NewName)
{
    request_.FollowPermissionCommand(Entry, Attributes, NewName);
    Quote(Format(QStringLiteral("SITE CHMOD %d %s"), {Mode, Entry}));
}

void TSessionEngine::Quote(const QString& Command)
{
    Ask({.Step = TSessionRequestStep::SendingCommand, .Command = Command});
}

void TSessionEngine::PrintWorkingFolder()
{
    Ask({TSessionRequestStep::ReadingFolder});
}

void TSessionEngine::SetTransferType(bool Binary)
{
    Ask({.Step = TSessionRequestStep::SettingType, .Binary = Binary});
}

void TSessionEngine::Disconnect(std::function<void()> Ended)
{
    if (Ended)
        sessionEndWaiters_.push_back(std::move(Ended));
    Ask({TSessionRequestStep::Disconnecting});
}

void TSessionEngine::Abort()
{
    // No request end follows: the record ends the request now.
    request_.End();
    FtpAbort(client_);
}

void TSessionEngine::UploadDocument(const QString& LocalFile, const QString& Remote, bool ThenChangeFolder,
                                    std::function<void(const QString& Failure)> Done)
{
    if (ThenChangeFolder)
        request_.ChangeToUploadFolderAfterUpload();
    request_.StartDocumentUpload(LocalFile, Remote, std::move(Done));
    UploadFile(LocalFile, Remote);
}

void TSessionEngine::DocumentUploadEnded(const TAskedRequest& Ended, TFtpRequest RqType, int Error, int Reply,
                                         const QString& Reason)
{
    const TSessionRequest& request = request_.Current();
    if (!request.DocumentDone)
        return;
    // The transfer type changed first, and the session has gone on with the upload.
    if (RqType == ftpTypeSetAsync && Error == 0 && request.Asked.Step == TSessionRequestStep::Uploading)
        return;
    const bool saved = RqType == ftpPutAsync && Ended.Local == request.DocumentFile && Error == 0 &&
                       (Reply == 226 || Reply == 250);
    const QString remote = request.DocumentRemote;
    const auto done = request_.TakeDocumentDone();
    const QString failure = saved ? QString() : Reason.isEmpty() ? QString::number(Error) : Reason;
    if (!saved) {
        const QString text =
            Format(QStringLiteral("* %s of %s failed: %s"), {QStringLiteral("File Upload"), ExtractRemoteName(remote), failure});
        state_.SetStatusText(text, 3);
        // The listing the failure fetched again shows the document's failure when it is in.
        if (!request_.TakeRefusal().isEmpty())
            request_.KeepRefusal(text);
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
    request_.EndSaving();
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
