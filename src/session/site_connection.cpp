// TSessionEngine: applying a server profile, connecting, retrying a login and ending a session.
#include "session/session_engine.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "routines/password_scrambling.h"
#include "session/local_pane.h"
#include "session/session_listeners.h"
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

TFirewallItem* FirewallNamed(const QString& Name)
{
    return Name.isEmpty() ? nullptr : Firewalls()->FindFirewall(Name);
}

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
    QString answer = Client.UserName();
    if (!UI.InputBox(QStringLiteral("Invalid Username"),
                     Format(QStringLiteral("Re-enter the login username for '%s'"), {Client.HostName()}), answer, false))
        return false;
    Client.SetUserName(answer);
    return true;
}

bool AskPassword(ITransferUI& UI, TFtpClient2& Client)
{
    QString answer;
    if (!UI.InputBox(QStringLiteral("Invalid Password"),
                     Format(QStringLiteral("Re-enter the login password for user '%s'"), {Client.UserName()}), answer,
                     true))
        return false;
    Client.SetPassWord(answer);
    return true;
}

} // namespace

TSessionEngine::TSessionEngine(TFtpClient2& AClient, const TSessionListeners& Listeners, ILocalPane& LocalPane)
    : listeners_(Listeners), client_(AClient), state_(listeners_, job_, request_), log_(listeners_), remoteList_(listeners_, log_),
      localPane_(LocalPane)
{
}

bool TSessionEngine::ApplySiteProfile(int Index)
{
    TUploadProfileItem* profile = ProfileAt(Index);
    if (!profile)
        return false;
    client_.SetPassWord({});
    client_.SetConnectionType(ftpDirect);
    client_.SetProxyServer({});
    client_.SetSocksPassword({});
    client_.SetSocksPort({});
    client_.SetSocksServer({});
    client_.SetSocksUserCode({});
    if (!profile->LocalDirName.isEmpty() && QFileInfo(profile->LocalDirName).isDir())
        localPane_.GoToFolder(profile->LocalDirName);
    localPane_.SetFileFilter(profile->LocalFileFilter);
    client_.SetHostName(profile->HostName);
    client_.SetPort(profile->Port);
    client_.SetHostDirName(profile->HostDirName);
    startFolder_ = profile->HostDirName;
    if (profile->SavePassword)
        client_.SetPassWord(PasswordFromStore(profile->Password));
    if (profile->Anonymous) {
        client_.SetUserName(QStringLiteral("anonymous"));
        const QString email = AppSettings()->EmailAddress;
        client_.SetPassWord(email.contains(QLatin1Char('@')) ? email : DefaultAnonymousPassword);
    } else {
        client_.SetUserName(profile->Username);
    }
    bool result = true;
    if (client_.PassWord().isEmpty()) {
        QString answer;
        if (transferUI().InputBox(
                QStringLiteral("Invalid Password"),
                Format(QStringLiteral("Re-enter the login password for user '%s'"), {profile->Username}), answer, true)) {
            client_.SetPassWord(answer);
            if (profile->SavePassword)
                profile->Password = PasswordToStore(answer);
        } else {
            result = false;
        }
    }
    client_.SetPassive(profile->PassiveMode);
    client_.SetTimeout(profile->Timeout);
    client_.SetBinary(profile->TransferMode == 1);
    if (TFirewallItem* firewall = FirewallNamed(profile->Firewall);
        firewall && firewall->FirewallType >= 0 && firewall->FirewallType <= 3) {
        static const TFtpConnectionType types[] = {ftpProxy, ftpSocks4, ftpSocks4A, ftpSocks5};
        client_.SetConnectionType(types[firewall->FirewallType]);
        if (firewall->FirewallType == 0) {
            client_.SetProxyServer(firewall->ProxyServer);
        } else {
            if (firewall->SavePassword)
                client_.SetSocksPassword(PasswordFromStore(firewall->SocksPassword));
            client_.SetSocksPort(firewall->SocksPort);
            client_.SetSocksServer(firewall->SocksServer);
            client_.SetSocksUserCode(firewall->SocksUserCode);
        }
    }
    if (result) {
        state_.currentSiteName_ = profile->ItemName;
        listeners_.Remote->CheckServerMenuItem(Index);
    }
    return result;
}

bool TSessionEngine::ConnectToSite()
{
    pendingSiteNode_.clear();
    if (UploadProfiles()->Profiles()->Count() == 0)
        return false;
    TUploadProfileItem* profile = ProfileAt(ProfileIndex(state_.CurrentSiteName()));
    if (client_.HostName().trimmed().isEmpty()) {
        const auto host = AskTrimmed(transferUI(), false, QStringLiteral("Invalid Hostname"),
                                     QStringLiteral("Please enter the name or address of the host to connect to "
                                                    "(for example ftp.example.com)."));
        if (!host)
            return true;
        client_.SetHostName(*host);
        if (profile)
            profile->HostName = *host;
    }
    if (profile && !profile->SavePassword) {
        const auto password = AskTrimmed(transferUI(), true, QStringLiteral("Password Required"),
                                         Format(QStringLiteral("Please enter the login password for '%s'"), {client_.UserName()}));
        if (!password)
            return true;
        client_.SetPassWord(*password);
    }
    if (IsSocks(client_.ConnectionType())) {
        TFirewallItem* firewall = profile ? FirewallNamed(profile->Firewall) : nullptr;
        if (firewall && !firewall->SavePassword) {
            const auto password = AskTrimmed(transferUI(), false, QStringLiteral("Password Required"),
                                             Format(QStringLiteral("Please enter the login password for '%s'"), {client_.SocksServer()}));
            if (!password)
                return true;
            client_.SetSocksPassword(*password);
        }
    }
    Connect();
    return true;
}

void TSessionEngine::Connect()
{
    log_.AddLogLine(QStringLiteral("! Connecting to ") + client_.HostName() + QStringLiteral("..."));
    // The start folder is the applied profile's once: a later connect without a profile applied
    // stays in the folder the server starts in.
    Ask({TSessionRequestStep::Connecting, std::exchange(startFolder_, QString())});
}

bool TSessionEngine::ServerMenuItemClick(const QString& Caption)
{
    if (client_.Connected()) {
        listeners_.Remote->SelectSiteNode(Caption);
        return true;
    }
    state_.currentSiteName_ = Caption;
    return ApplySiteProfile(ProfileIndex(Caption)) && ConnectToSite();
}

void TSessionEngine::SelectSite(const QString& Name)
{
    if (state_.currentSiteName_.compare(Name, Qt::CaseInsensitive) != 0)
        state_.currentSiteName_ = Name;
}

void TSessionEngine::CurrentSiteRenamed(const QString& Name)
{
    state_.currentSiteName_ = Name;
    if (captionsShown_ && client_.Connected())
        ShowSessionCaptions();
}

void TSessionEngine::ConnectAfterSession(const QString& Site)
{
    pendingSiteNode_ = Site;
}

void TSessionEngine::SetOffline()
{
    captionsShown_ = false;
    remoteList_.ClearRemoteList();
    listeners_.Remote->ShowOffline(state_.CurrentSiteName());
    // Nothing is transferred once offline: the transfer window goes, with a Cancel clicked on it.
    transferUI().HideProgress();
    transferUI().ResetProgress();
    state_.CurrentRemoteFolder.clear();
    // A site chosen while this session ran is connected to next: the folder to change into once
    // its first listing is in (a bookmark's) outlives this session.
    job_.Reset();
    request_.GoOffline(!pendingSiteNode_.isEmpty());
    log_.SaveLogFile(false);
    state_.ClearListingCache();
    listeners_.Remote->CheckServerMenuItem(-1);
}

void TSessionEngine::SessionEnded()
{
    if (client_.StatusCode() == 221)
        state_.SetStatusText(Format(QStringLiteral("Disconnected from %s"), {client_.HostName()}), 3);
    if (remoteList_.Count() > 0)
        SetOffline();
    state_.ResetTransferQueue(true, false);
    Abort();
    // A session ended to close the window connects to no other site.
    if (!sessionEndWaiters_.empty())
        RunSessionEndWaiters();
    else if (!pendingSiteNode_.isEmpty())
        listeners_.Remote->SelectSiteNode(std::exchange(pendingSiteNode_, QString()));
}

void TSessionEngine::RetryLogin(TFtpRequest RqType)
{
    client_.RequestTimer()->SetEnabled(false);
    state_.PlayEventSound(SoundError);
    bool answered = false;
    if (RqType == ftpUserAsync) {
        state_.SetStatusText(Format(QStringLiteral("%s for %s"), {QStringLiteral("Invalid Username"), client_.HostName()}), 3);
        answered = AskUserName(transferUI(), client_);
    } else if (RqType == ftpPassAsync) {
        state_.SetStatusText(Format(QStringLiteral("%s for %s"), {QStringLiteral("Invalid Password"), client_.HostName()}), 3);
        answered = AskPassword(transferUI(), client_);
    } else if (RqType == ftpConnectAsync) {
        state_.SetStatusText(Format(QStringLiteral("Invalid login information for %s"), {client_.HostName()}), 3);
        answered = client_.UserName().isEmpty() ? AskUserName(transferUI(), client_) : AskPassword(transferUI(), client_);
    }
    if (answered) {
        if (TUploadProfileItem* profile = ProfileAt(ProfileIndex(state_.CurrentSiteName()))) {
            if (!profile->Anonymous)
                profile->Username = client_.UserName();
            if (profile->SavePassword)
                profile->Password = PasswordToStore(client_.PassWord());
        }
        // The login goes on to the start folder it was going to.
        const QString startFolder = request_.Current().Last.Remote;
        Ask({RqType == ftpPassAsync ? TSessionRequestStep::SendingPassword : TSessionRequestStep::SendingUser, startFolder});
        return;
    }
    const QString text =
        Format(QStringLiteral("%s cancelled by user. Please Check you username and password settings for %s."),
               {FtpRequestName(RqType), state_.CurrentSiteName()});
    state_.SetStatusText(text, 3);
    log_.AddLogLine(QStringLiteral("! ") + text);
    SessionEnded();
}
