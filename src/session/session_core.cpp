// TSessionCore: the shared parts, and the one road to the client's requests.
#include "session/session_core.h"

#include "ftp/client/ftp_request_wrappers.h"
#include "routines/path_routines.h"

// Members are built in declaration order, not list order, so Listeners is ready before State, Log
// and RemoteList take it, and Job and Request exist before State gets them.
TSessionCore::TSessionCore(TFtpClient2& AClient, const TSessionListeners& AListeners, ILocalPane& ALocalPane)
    : Client(AClient), LocalPane(ALocalPane), Listeners(AListeners), State(Listeners, Job, Request),
      Log(Listeners), RemoteList(Listeners, Log)
{
}

void TSessionCore::Ask(const TAskedRequest& Asked)
{
    // A copy: a client that refuses to start the request ends it in the record at once.
    const TAskedRequest asked = Asked;
    // The record takes the request before the wrapper runs, so a client that ends it at once finds
    // it already recorded.
    Request.Ask(asked);
    switch (asked.Step) {
    // Idle starts nothing on the client; only the record changes.
    case TSessionRequestStep::Idle: break;
    case TSessionRequestStep::Connecting: FtpConnect(Client); break;
    case TSessionRequestStep::SendingUser: FtpSendUser(Client); break;
    case TSessionRequestStep::SendingPassword: FtpSendPassword(Client); break;
    // Both steps send the same request; only the step kept in the record differs.
    case TSessionRequestStep::LoginFolder:
    case TSessionRequestStep::ReadingFolder: FtpPrintWorkingDir(Client); break;
    case TSessionRequestStep::LoginSystem: FtpSystem(Client); break;
    case TSessionRequestStep::ChangingFolder:
        FtpChangeDir(Client, asked.Remote);
        // An empty name starts nothing: the status line says so.
        if (asked.Remote.isEmpty())
            Request.End();
        break;
    case TSessionRequestStep::ChangingFolderUp: FtpChangeDirUp(Client); break;
    // The listing's text goes to asked.Local, the folder's cache file.
    case TSessionRequestStep::Listing: FtpGetDirListing(Client, QString(), asked.Local); break;
    case TSessionRequestStep::SettingType: FtpSetTransferType(Client, asked.Binary, -1); break;
    case TSessionRequestStep::Downloading:
        FtpDownload(Client, asked.Local, asked.Remote, asked.Binary, asked.Size);
        break;
    case TSessionRequestStep::Uploading: FtpUpload(Client, asked.Local, asked.Remote, asked.Binary); break;
    case TSessionRequestStep::MakingFolder: FtpMakeDir(Client, asked.Remote); break;
    case TSessionRequestStep::RemovingFolder: FtpRemoveDir(Client, asked.Remote); break;
    case TSessionRequestStep::DeletingFile: FtpDeleteFile(Client, asked.Remote); break;
    // The wrapper takes the new name before the old one.
    case TSessionRequestStep::Renaming: FtpRename(Client, asked.NewName, asked.Remote); break;
    case TSessionRequestStep::SendingCommand: FtpSendCommand(Client, asked.Command); break;
    case TSessionRequestStep::Disconnecting: FtpDisconnect(Client); break;
    }
}

void TSessionCore::Abort()
{
    // The record is ended first, so nothing treats the stopped request as still running.
    Request.End();
    FtpAbort(Client);
}

bool TSessionCore::Ready() const
{
    return Client.Connected() && Client.State() == ftpReady;
}

QString TSessionCore::ServerFolder() const
{
    // For example, "pub" becomes "/pub" and then "/pub/"; an empty reply gives "/", which already
    // satisfies both slash rules.
    const QString named = Client.DirResult();
    QString folder = AddLeadingSlash(named.isEmpty() ? QStringLiteral("/") : named);
    AddTrailingSlash(folder);
    return folder;
}
