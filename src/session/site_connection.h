// TSiteConnection: the session's site and its connection: a server profile applied to the client,
// the connect request and the login's steps, a refused login asked again, the disconnect and the
// end of the session, and the site to connect to next.
#pragma once

#include "ftp/client/ftp_types.h"
#include "session/request_record.h"

#include <QString>
#include <functional>
#include <vector>

class TRemoteListing;
class TSessionCore;

// The default password of anonymous logins when the settings' e-mail address has no "@".
inline const QString DefaultAnonymousPassword = QStringLiteral("Wanderpost77@");

// A part of the session engine. GUI thread only.
class TSiteConnection {
public:
    TSiteConnection(TSessionCore& Session, TRemoteListing& Listing);

    // Copies the server profile at Index and its firewall onto the client, asking for a missing
    // password; false when there is no such profile or the password prompt was cancelled (the
    // other settings are copied all the same).
    bool ApplySiteProfile(int Index);
    // Asks for a missing host name, the password when the profile does not keep it and the SOCKS
    // password when the firewall does not keep it, then connects. Any cancel leaves the session
    // offline without a message. False, with nothing done, when there are no server profiles at
    // all: the caller offers the account wizard.
    bool ConnectToSite();
    // Logs and starts the connect request with the host and account the client has; once logged
    // in, the session changes into the start folder of the profile applied last.
    void Connect();
    // A servers-menu item named Caption: while connected selects that site's node, else connects.
    // False when the item's profile could not be applied: the caller lets the user choose a site.
    bool ServerMenuItemClick(const QString& Caption);
    // The site Name (a profile's ItemName) becomes the session's site; a name that differs from
    // the current one only in case keeps the current spelling, and "" leaves no site chosen.
    void SelectSite(const QString& Name);
    // The profile of the session's site now goes by Name (renamed in the site manager); a
    // logged-in session's captions follow.
    void CurrentSiteRenamed(const QString& Name);
    // The site Site (a site-tree node's text) is connected to once this session has ended (by the
    // caller at once, when none is open), and once that session's first listing is in, the session
    // changes into Folder ("" for none). "" for Site drops a site chosen earlier, with its folder.
    void ConnectAfterSession(const QString& Site, const QString& Folder = {});
    // The site chosen while a session was still open; "" for none.
    const QString& PendingSiteNode() const { return pendingSiteNode_; }
    // Ends the session with QUIT; Ended, when given, runs once the session is over, whichever way
    // it ends.
    void Disconnect(std::function<void()> Ended = {});
    // The offline state: session variables cleared, the log saved, the listing cache cleared.
    void SetOffline();
    // The clean-up after QUIT, a socket-level error or a cancelled login.
    void SessionEnded();
    // Asks again for the user name or password a refused request used and resends it; a cancel
    // logs the cancellation and ends the session.
    void RetryLogin(TFtpRequest RqType);

    // The steps at the end of a request.
    // The login Ended completed: the captions, and the folder the session is in is asked for.
    void LoginCompleted(const TAskedRequest& Ended);
    // The login's system reply: the session changes into the start folder Ended carries, or lists
    // the folder it is in; nothing after the login.
    void AfterSystemReply(const TAskedRequest& Ended);
    // The waiters for the end of the session run (a session closed without its QUIT is over too).
    void RunSessionEndWaiters();

private:
    // The window's caption and the remote frame's name the session's site and host.
    void ShowSessionCaptions();

    TSessionCore& session_;
    TRemoteListing& listing_;
    QString pendingSiteNode_;
    // The folder the site of the profile applied last starts in ("" the server's).
    QString startFolder_;
    // The login has completed and the captions name the session's site, until the window goes
    // offline.
    bool captionsShown_ = false;
    // Run once the session is over (Disconnect).
    std::vector<std::function<void()>> sessionEndWaiters_;
};
