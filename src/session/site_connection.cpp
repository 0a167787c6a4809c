// TSiteConnection: applying a server profile, connecting and logging in, retrying a login and ending
// a session.
#include "session/site_connection.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/application.h"
#include "platform/rtl/format.h"
#include "routines/password_scrambling.h"
#include "session/local_pane.h"
#include "session/remote_listing.h"
#include "session/session_core.h"
#include "session/transfer_ui.h"
#include "settings/app_settings.h"
#include "settings/firewalls.h"
#include "settings/upload_profiles.h"

#include <QFileInfo>
#include <optional>
#include <utility>

namespace {

TUploadProfileItem* ProfileAt(int Index)
{
    return static_cast<TUploadProfileItem*>(UploadProfiles()->Profiles()->GetItemSafe(Index));
}

int ProfileIndex(const QString& Name)
{
    return UploadProfiles()->IndexOfName(Name);
}

// An empty firewall name skips the lookup and counts as no firewall.
TFirewallItem* FirewallNamed(const QString& Name)
{
    return Name.isEmpty() ? nullptr : Firewalls()->FindFirewall(Name);
}

// A plain proxy is not SOCKS, so ConnectToSite asks no SOCKS password for it.
bool IsSocks(TFtpConnectionType Type)
{
    return Type == ftpSocks4 || Type == ftpSocks4A || Type == ftpSocks5;
}

// Asks through the input prompt (Hidden: with the typed characters hidden); the trimmed answer,
// none when cancelled.
std::optional<QString> AskTrimmed(ITransferUI& UI, bool Hidden, const QString& Caption, const QString& Prompt)
{
    QString answer;
    if (!UI.InputBox(Caption, Prompt, answer, Hidden))
        return std::nullopt;
    return answer.trimmed();
}

// The prompts of a refused login; true when answered.
bool AskUserName(ITransferUI& UI, TFtpClient2& Client)
{
    // The user-name prompt starts with the current name for editing. The password prompt starts
    // empty, with its characters hidden.
    QString answer = Client.UserName();
    if (!UI.InputBox(QStringLiteral("Invalid Username"),
                     Format(QStringLiteral("Re-enter the login username for '%s'"), {Client.HostName()}),
                     answer, false))
        return false;
    Client.SetUserName(answer);
    return true;
}

bool AskPassword(ITransferUI& UI, TFtpClient2& Client)
{
    QString answer;
    if (!UI.InputBox(QStringLiteral("Invalid Password"),
                     Format(QStringLiteral("Re-enter the login password for user '%s'"), {Client.UserName()}),
                     answer, true))
        return false;
    Client.SetPassWord(answer);
    return true;
}

} // namespace

TSiteConnection::TSiteConnection(TSessionCore& Session, TRemoteListing& Listing)
    : session_(Session), listing_(Listing)
{
}

bool TSiteConnection::ApplySiteProfile(int Index)
{
    TUploadProfileItem* profile = ProfileAt(Index);
    if (!profile)
        return false;
    // Every connection setting is reset before the profile's values go in. Without this, a
    // firewall or password of the previously applied profile would carry over: a profile without a
    // firewall must connect direct.
    session_.Client.SetPassWord({});
    session_.Client.SetConnectionType(ftpDirect);
    session_.Client.SetProxyServer({});
    session_.Client.SetSocksPassword({});
    session_.Client.SetSocksPort({});
    session_.Client.SetSocksServer({});
    session_.Client.SetSocksUserCode({});
    // The local pane moves only when the profile's folder exists as a directory; the file filter
    // is set either way.
    if (!profile->LocalDirName.isEmpty() && QFileInfo(profile->LocalDirName).isDir())
        session_.LocalPane.GoToFolder(profile->LocalDirName);
    session_.LocalPane.SetFileFilter(profile->LocalFileFilter);
    session_.Client.SetHostName(profile->HostName);
    session_.Client.SetPort(profile->Port);
    session_.Client.SetHostDirName(profile->HostDirName);
    // This folder is used by the next Connect only, which empties it.
    startFolder_ = profile->HostDirName;
    if (profile->SavePassword)
        session_.Client.SetPassWord(PasswordFromStore(profile->Password));
    // Anonymous logins replace any stored password with the settings' e-mail address when it holds
    // an "@", or with DefaultAnonymousPassword otherwise.
    if (profile->Anonymous) {
        session_.Client.SetUserName(QStringLiteral("anonymous"));
        const QString email = AppSettings()->EmailAddress;
        session_.Client.SetPassWord(email.contains(QLatin1Char('@')) ? email : DefaultAnonymousPassword);
    } else {
        session_.Client.SetUserName(profile->Username);
    }
    bool result = true;
    // An empty password is asked for; a cancel makes the result false. The remaining settings are
    // still applied, but the site name and the menu check stay unchanged.
    if (session_.Client.PassWord().isEmpty()) {
        QString answer;
        if (session_.TransferUI().InputBox(
                QStringLiteral("Invalid Password"),
                Format(QStringLiteral("Re-enter the login password for user '%s'"), {profile->Username}),
                answer, true)) {
            session_.Client.SetPassWord(answer);
            if (profile->SavePassword)
                profile->Password = PasswordToStore(answer);
        } else {
            result = false;
        }
    }
    session_.Client.SetPassive(profile->PassiveMode);
    session_.Client.SetTimeout(profile->Timeout);
    // Only TransferMode 1 selects binary; every other value turns binary off.
    session_.Client.SetBinary(profile->TransferMode == 1);
    // FirewallType 0 to 3 maps to proxy, SOCKS4, SOCKS4A and SOCKS5. A missing firewall or any
    // other type leaves the direct connection set above. A SOCKS password is filled in only when
    // the firewall saves it; otherwise ConnectToSite asks for it.
    if (TFirewallItem* firewall = FirewallNamed(profile->Firewall);
        firewall && firewall->FirewallType >= 0 && firewall->FirewallType <= 3) {
        static const TFtpConnectionType types[] = {ftpProxy, ftpSocks4, ftpSocks4A, ftpSocks5};
        session_.Client.SetConnectionType(types[firewall->FirewallType]);
        if (firewall->FirewallType == 0) {
            session_.Client.SetProxyServer(firewall->ProxyServer);
        } else {
            if (firewall->SavePassword)
                session_.Client.SetSocksPassword(PasswordFromStore(firewall->SocksPassword));
            session_.Client.SetSocksPort(firewall->SocksPort);
            session_.Client.SetSocksServer(firewall->SocksServer);
            session_.Client.SetSocksUserCode(firewall->SocksUserCode);
        }
    }
    if (result) {
        session_.State.currentSiteName_ = profile->ItemName;
        session_.Listeners.Remote->CheckServerMenuItem(Index);
    }
    return result;
}

bool TSiteConnection::ConnectToSite()
{
    // A connect started here drops any site queued to follow the current session.
    pendingSiteNode_.clear();
    // False only when there are no profiles. Every other path returns true, cancelled prompts
    // included, so true does not mean a connection was started.
    if (UploadProfiles()->Profiles()->Count() == 0)
        return false;
    // The profile may be null when no profile has the current site's name. Then a typed host is
    // not saved, and no password or SOCKS prompt is shown.
    TUploadProfileItem* profile = ProfileAt(ProfileIndex(session_.State.CurrentSiteName()));
    if (session_.Client.HostName().trimmed().isEmpty()) {
        const auto host =
            AskTrimmed(session_.TransferUI(), false, QStringLiteral("Invalid Hostname"),
                       QStringLiteral("Please enter the name or address of the host to connect to "
                                      "(for example ftp.example.com)."));
        if (!host)
            return true;
        session_.Client.SetHostName(*host);
        if (profile)
            profile->HostName = *host;
    }
    // A profile that does not save its password is asked for it on each connect, trimmed.
    if (profile && !profile->SavePassword) {
        const auto password = AskTrimmed(
            session_.TransferUI(), true, QStringLiteral("Password Required"),
            Format(QStringLiteral("Please enter the login password for '%s'"), {session_.Client.UserName()}));
        if (!password)
            return true;
        session_.Client.SetPassWord(*password);
    }
    if (IsSocks(session_.Client.ConnectionType())) {
        TFirewallItem* firewall = profile ? FirewallNamed(profile->Firewall) : nullptr;
        if (firewall && !firewall->SavePassword) {
            const auto password =
                AskTrimmed(session_.TransferUI(), false, QStringLiteral("Password Required"),
                           Format(QStringLiteral("Please enter the login password for '%s'"),
                                  {session_.Client.SocksServer()}));
            if (!password)
                return true;
            session_.Client.SetSocksPassword(*password);
        }
    }
    Connect();
    return true;
}

void TSiteConnection::Connect()
{
    session_.Log.AddLogLine(QStringLiteral("! Connecting to ") + session_.Client.HostName() +
                            QStringLiteral("..."));
    // The start folder is the applied profile's once: a later connect without a profile applied
    // stays in the folder the server starts in.
    session_.Ask({TSessionRequestStep::Connecting, std::exchange(startFolder_, QString())});
}

bool TSiteConnection::ServerMenuItemClick(const QString& Caption)
{
    // While connected, selecting the site node ends this session and connects to that site.
    // Offline, the caption becomes the site and the profile is applied; the && skips the connect
    // when applying fails.
    if (session_.Client.Connected()) {
        session_.Listeners.Remote->SelectSiteNode(Caption);
        return true;
    }
    session_.State.currentSiteName_ = Caption;
    return ApplySiteProfile(ProfileIndex(Caption)) && ConnectToSite();
}

void TSiteConnection::SelectSite(const QString& Name)
{
    // A name that differs only in case keeps the current spelling.
    if (session_.State.currentSiteName_.compare(Name, Qt::CaseInsensitive) != 0)
        session_.State.currentSiteName_ = Name;
}

void TSiteConnection::CurrentSiteRenamed(const QString& Name)
{
    session_.State.currentSiteName_ = Name;
    // Captions are redrawn only while they are shown and the client is connected.
    if (captionsShown_ && session_.Client.Connected())
        ShowSessionCaptions();
}

void TSiteConnection::ConnectAfterSession(const QString& Site, const QString& Folder)
{
    // SessionEnded selects this site once the session is over. An empty Folder drops a pending
    // change of folder, so the next site does not change into an earlier bookmark's folder.
    pendingSiteNode_ = Site;
    if (!Folder.isEmpty())
        session_.Request.ChangeFolderAfterListing(Folder);
    else if (session_.Request.Current().AfterListing.Step == TSessionStep::ChangeFolder)
        session_.Request.TakeAfterListing();
}

void TSiteConnection::SetOffline()
{
    // The order matters. The list and the captions go offline first, the transfer window is
    // cleared, and the log is saved unless LogSave is off. Then the listing cache and the queue
    // are emptied, and finally no server item stays checked.
    captionsShown_ = false;
    session_.RemoteList.ClearRemoteList();
    session_.Listeners.Remote->ShowOffline(session_.State.CurrentSiteName());
    // Nothing is transferred once offline: the transfer window goes, with a Cancel clicked on it.
    session_.TransferUI().HideProgress();
    session_.TransferUI().ResetProgress();
    session_.State.CurrentRemoteFolder.clear();
    // A site chosen while this session ran is connected to next: the folder to change into once
    // its first listing is in (a bookmark's) outlives this session.
    session_.Job.Reset();
    session_.Request.GoOffline(!pendingSiteNode_.isEmpty());
    session_.Log.SaveLogFile(false);
    session_.State.ClearListingCache();
    session_.Listeners.Remote->CheckServerMenuItem(-1);
}

void TSiteConnection::SessionEnded()
{
    // 221 is the FTP reply for a server closing the control connection, so only an orderly close
    // is reported as a disconnect.
    if (session_.Client.StatusCode() == 221)
        session_.State.SetStatusText(
            Format(QStringLiteral("Disconnected from %s"), {session_.Client.HostName()}), 3);
    // The offline steps run only when the remote list still has rows.
    if (session_.RemoteList.Count() > 0)
        SetOffline();
    // The completion sound plays and any step waiting for the queue's end runs.
    session_.State.ResetTransferQueue(true, false);
    session_.Abort();
    // A session ended to close the window connects to no other site.
    if (!sessionEndWaiters_.empty())
        RunSessionEndWaiters();
    else if (!pendingSiteNode_.isEmpty())
        session_.Listeners.Remote->SelectSiteNode(std::exchange(pendingSiteNode_, QString()));
}

void TSiteConnection::RetryLogin(TFtpRequest RqType)
{
    // The request timer is stopped so it does not fire while a prompt waits for the user.
    session_.Client.RequestTimer()->SetEnabled(false);
    session_.State.PlayEventSound(SoundError);
    bool answered = false;
    if (RqType == ftpUserAsync) {
        session_.State.SetStatusText(Format(QStringLiteral("%s for %s"),
                                            {QStringLiteral("Invalid Username"), session_.Client.HostName()}),
                                     3);
        answered = AskUserName(session_.TransferUI(), session_.Client);
    } else if (RqType == ftpPassAsync) {
        session_.State.SetStatusText(Format(QStringLiteral("%s for %s"),
                                            {QStringLiteral("Invalid Password"), session_.Client.HostName()}),
                                     3);
        answered = AskPassword(session_.TransferUI(), session_.Client);
    } else if (RqType == ftpConnectAsync) {
        session_.State.SetStatusText(
            Format(QStringLiteral("Invalid login information for %s"), {session_.Client.HostName()}), 3);
        // A refused connect asks for the user name when none is set, and for the password
        // otherwise.
        answered = session_.Client.UserName().isEmpty() ? AskUserName(session_.TransferUI(), session_.Client)
                                                        : AskPassword(session_.TransferUI(), session_.Client);
    }
    if (answered) {
        // Answers go back into the current profile: the user name unless the profile is anonymous,
        // the password only when the profile saves it.
        if (TUploadProfileItem* profile = ProfileAt(ProfileIndex(session_.State.CurrentSiteName()))) {
            if (!profile->Anonymous)
                profile->Username = session_.Client.UserName();
            if (profile->SavePassword)
                profile->Password = PasswordToStore(session_.Client.PassWord());
        }
        // The login goes on to the start folder it was going to.
        const QString startFolder = session_.Request.Current().Last.Remote;
        session_.Ask(
            {RqType == ftpPassAsync ? TSessionRequestStep::SendingPassword : TSessionRequestStep::SendingUser,
             startFolder});
        return;
    }
    // A cancelled prompt is reported in panel 3 and in the log as a notice, then the session ends
    // as any other end does.
    const QString text = Format(
        QStringLiteral("%s cancelled by user. Please Check you username and password settings for %s."),
        {FtpRequestName(RqType), session_.State.CurrentSiteName()});
    session_.State.SetStatusText(text, 3);
    session_.Log.AddLogLine(QStringLiteral("! ") + text);
    SessionEnded();
}

void TSiteConnection::Disconnect(std::function<void()> Ended)
{
    // Ended is optional. Waiters from several calls pile up and all run once in SessionEnded.
    if (Ended)
        sessionEndWaiters_.push_back(std::move(Ended));
    session_.Ask({TSessionRequestStep::Disconnecting});
}

void TSiteConnection::RunSessionEndWaiters()
{
    // The list is swapped out before the loop, so a waiter that calls Disconnect again adds to a
    // fresh list instead of the one being run.
    for (const auto& waiter : std::exchange(sessionEndWaiters_, {}))
        waiter();
}

void TSiteConnection::LoginCompleted(const TAskedRequest& Ended)
{
    // The previous session's cached listings go first. Tag stays TagLogin until AfterSystemReply
    // resets it to 0.
    session_.State.ClearListingCache();
    session_.Client.Tag = TagLogin;
    session_.State.SetStatusText(Format(QStringLiteral("Connected to %s"), {session_.Client.HostName()}), 3);
    ShowSessionCaptions();
    session_.Ask({TSessionRequestStep::LoginFolder, Ended.Remote});
    session_.State.PlayEventSound(SoundConnect);
}

void TSiteConnection::ShowSessionCaptions()
{
    captionsShown_ = true;
    // With no Application object the title is empty. For example, site "Home" on host "h" gives "
    // - Home (h)" and "Connected to Home (h)".
    const QString title = Application ? Application->Title() : QString();
    const QString& site = session_.State.CurrentSiteName();
    const QString host = session_.Client.HostName();
    session_.Listeners.Remote->ShowConnected(Format(QStringLiteral("%s - %s (%s)"), {title, site, host}),
                                             Format(QStringLiteral("Connected to %s (%s)"), {site, host}));
}

void TSiteConnection::AfterSystemReply(const TAskedRequest& Ended)
{
    // Only the end of the LoginSystem step continues the login. It clears the login tag and
    // changes to the start folder when one was given; otherwise it lists the folder the server
    // started in.
    if (Ended.Step != TSessionRequestStep::LoginSystem)
        return;
    session_.Client.Tag = 0;
    if (!Ended.Remote.isEmpty())
        session_.Ask({TSessionRequestStep::ChangingFolder, Ended.Remote});
    else
        listing_.ListCurrentFolder();
}
