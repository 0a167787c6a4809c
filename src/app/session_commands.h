// TSessionCommands: the window's session commands: the site manager (connect to a site, or only
// edit the sites), uploads of files chosen in a dialog, terminating the session, the quote
// command and the server-profile wizard.
#pragma once

class IRemotePaneHost;
class IStatusLine;
class TCommandTable;
class TEditorArea;
class TLocalPane;
class TRemotePane;
class TSessionEngine;

// Binds its commands' handlers in Commands. Host tells whether the session is ready for a
// request. GUI thread only.
class TSessionCommands {
public:
    TSessionCommands(TCommandTable& Commands, TSessionEngine& Engine, TRemotePane& RemotePane, TLocalPane& LocalPane,
                     TEditorArea& EditorArea, IStatusLine& Status, IRemotePaneHost& Host);

private:
    // The site manager, choosing a site to connect to (ConnectMode) or only editing the sites; the
    // account wizard instead while there are no sites.
    void OpenSiteManager(bool ConnectMode);
    void actFtpConnectExecute();
    void actFtpTerminateExecute();
    void actViewServersExecute();
    void actFileOpenExecute();
    void actFtpQuoteExecute();
    void actHelpAccWizardExecute();

    TCommandTable& commands_;
    TSessionEngine& engine_;
    TRemotePane& remotePane_;
    TLocalPane& localPane_;
    TEditorArea& editorArea_;
    IStatusLine& status_;
    IRemotePaneHost& host_;
};
