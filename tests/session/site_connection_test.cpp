// Connecting to a server profile: the profile and its firewall on the client, the prompts for
// what is missing, the renewed login prompts and the end of a session.
#include "recording_local_pane.h"
#include "session_fixture.h"
#include "support/recording_ftp_client.h"
#include "support/test_engine.h"

#include "routines/password_scrambling.h"
#include "settings/firewalls.h"
#include "settings/upload_profiles.h"

#include <optional>

namespace {

class SiteConnection : public TSessionTest {
protected:
    ~SiteConnection() override
    {
        UploadProfiles(1);
        Firewalls(1);
    }

    // Appends a profile with a fixed host, port, remote folder, user, timeout and transfer
    // settings. The returned reference lets each test add a password, firewall or local folder.
    // Transfer mode 1 is what the tests expect to come out as a binary client.
    TUploadProfileItem& AddProfile(const QString& Name)
    {
        TUploadProfileItem* profile = UploadProfiles()->Add();
        profile->ItemName = Name;
        profile->HostName = "ftp.example.org";
        profile->Port = "2121";
        profile->HostDirName = "/pub";
        profile->Username = "bob";
        profile->Timeout = 45;
        profile->TransferMode = 1;
        profile->PassiveMode = true;
        return *profile;
    }

    // The SOCKS password is stored through PasswordToStore, just as profile passwords are. The
    // tests expect the client to receive it back as plain "sockpw".
    TFirewallItem& AddFirewall(const QString& Name, int Type, bool SavePassword)
    {
        TFirewallItem* firewall = Firewalls()->Firewalls()->Add();
        firewall->ItemName = Name;
        firewall->FirewallType = Type;
        firewall->ProxyServer = "proxy.example.org";
        firewall->SocksServer = "socks.example.org";
        firewall->SocksPort = "1080";
        firewall->SocksUserCode = "sockuser";
        firewall->SavePassword = SavePassword;
        firewall->SocksPassword = PasswordToStore("sockpw");
        return *firewall;
    }

    // Client and Pane are declared before Engine on purpose. Members are built in declaration
    // order, and Engine's initializer takes references to both.
    TRecordingFtpClient Client;
    TRecordingLocalPane Pane;
    TTestEngine Engine{Client, Window.Listeners, Pane};
};

TEST_F(SiteConnection, ApplySiteProfileCopiesProfileAndFirewall)
{
    // The prompt answer stays unset when no prompt is expected, and cancel turns the scripted
    // answer into a dismissed prompt. The fields after the "Expected" comment are compared against
    // the client after ApplySiteProfile.
    struct Case {
        const char* name;
        bool anonymous;
        QString email;
        bool savePassword;
        int firewallType; // -2: no firewall named
        bool firewallSavesPassword;
        std::optional<QString> prompted; // the answer to the password prompt; unset: none expected
        bool cancel;
        // Expected:
        bool result;
        QString user;
        QString password;
        TFtpConnectionType type;
        QString proxy;
        QString socksServer;
        QString socksPassword;
    };
    // An email with no '@' is replaced by the fixed address shown. A cancelled prompt still leaves
    // the firewall applied but returns false. A firewall that does not save its password leaves
    // the SOCKS password empty until connecting. Type 4 and -1 both stay direct.
    const Case cases[] = {
        {"anonymous", true, "me@example.org", true, -2, false, {}, false, true, "anonymous", "me@example.org", ftpDirect, "", "", ""},
        {"anonymous, no @", true, "me", true, -2, false, {}, false, true, "anonymous", "Wanderpost77@", ftpDirect, "", "", ""},
        {"saved password", false, "", true, -2, false, {}, false, true, "bob", "stored", ftpDirect, "", "", ""},
        {"asked password", false, "", false, -2, false, "typed", false, true, "bob", "typed", ftpDirect, "", "", ""},
        {"prompt cancelled", false, "", false, 3, true, "", true, false, "bob", "", ftpSocks5, "", "socks.example.org", "sockpw"},
        {"proxy", false, "", true, 0, false, {}, false, true, "bob", "stored", ftpProxy, "proxy.example.org", "", ""},
        {"socks4 saved", false, "", true, 1, true, {}, false, true, "bob", "stored", ftpSocks4, "", "socks.example.org", "sockpw"},
        {"socks4a asked later", false, "", true, 2, false, {}, false, true, "bob", "stored", ftpSocks4A, "", "socks.example.org", ""},
        {"socks5", false, "", true, 3, true, {}, false, true, "bob", "stored", ftpSocks5, "", "socks.example.org", "sockpw"},
        {"type 4 stays direct", false, "", true, 4, true, {}, false, true, "bob", "stored", ftpDirect, "", "", ""},
        {"new entry stays direct", false, "", true, -1, true, {}, false, true, "bob", "stored", ftpDirect, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are cleared so every case sees the same two profiles, and index 1 is always
        // "second site".
        UploadProfiles()->Profiles()->Clear();
        Firewalls()->Firewalls()->Clear();
        AddProfile("first");
        TUploadProfileItem& profile = AddProfile("second site");
        profile.Anonymous = c.anonymous;
        profile.SavePassword = c.savePassword;
        // A stored password is set only when the profile saves it and no prompt is expected. An
        // empty saved password is what brings up the re-enter prompt.
        profile.Password = c.savePassword && !c.prompted ? PasswordToStore("stored") : QString();
        if (c.firewallType != -2) {
            AddFirewall("wall", c.firewallType, c.firewallSavesPassword);
            profile.Firewall = "wall";
        }
        Settings().EmailAddress = c.email;
        // What an earlier session left on the client goes.
        Client.SetProxyServer("old proxy");
        Client.SetSocksServer("old socks");
        Engine.Connection().SelectSite("before");
        Window.CheckedServer = -2;

        Window.UI.InputsSeen.clear();
        Window.UI.InputHidden.clear();
        if (c.prompted)
            Window.UI.Inputs = {c.cancel ? std::nullopt : c.prompted};
        EXPECT_EQ(Engine.Connection().ApplySiteProfile(1), c.result);

        EXPECT_EQ(Client.HostName(), "ftp.example.org");
        EXPECT_EQ(Client.Port(), "2121");
        EXPECT_EQ(Client.HostDirName(), "/pub");
        EXPECT_EQ(Client.UserName(), c.user);
        EXPECT_EQ(Client.PassWord(), c.password);
        EXPECT_EQ(Client.Timeout(), 45);
        // Transfer mode 1 from AddProfile gives a binary client in every case.
        EXPECT_TRUE(Client.Binary());
        EXPECT_EQ(Client.ConnectionType(), c.type);
        EXPECT_EQ(Client.ProxyServer(), c.proxy);
        EXPECT_EQ(Client.SocksServer(), c.socksServer);
        EXPECT_EQ(Client.SocksPassword(), c.socksPassword);
        if (c.prompted) {
            // One prompt with this caption and text, and its one input is hidden as a password.
            EXPECT_EQ(Window.UI.InputsSeen, (QStringList{"Invalid Password", "Re-enter the login password for user 'bob'"}));
            EXPECT_EQ(Window.UI.InputHidden, std::vector<bool>{true});
        }
        EXPECT_EQ(Engine.State().CurrentSiteName(), c.result ? "second site" : "before");
        // -2 is a value no real index has, so it staying put proves a failed apply leaves the
        // server list alone.
        EXPECT_EQ(Window.CheckedServer, c.result ? 1 : -2);
    }
}

// A profile that saves its password but holds none asks for it. The answer is written back
// scrambled and decodes to the typed text. With a single profile added, index 1 is refused.
TEST_F(SiteConnection, ApplySiteProfileStoresAnAskedPasswordScrambledWhenKept)
{
    TUploadProfileItem& profile = AddProfile("site");
    profile.SavePassword = true;
    Window.UI.Inputs = {"n3w"};
    EXPECT_TRUE(Engine.Connection().ApplySiteProfile(0));
    EXPECT_NE(profile.Password, "n3w");
    EXPECT_EQ(PasswordFromStore(profile.Password), "n3w");
    EXPECT_FALSE(Engine.Connection().ApplySiteProfile(1));
}

// The local folder is visited only when it exists; the second apply, with a missing folder, adds
// no visit. The filter is passed on both times, an empty one as "".
TEST_F(SiteConnection, ApplySiteProfileShowsAnExistingLocalFolderWithTheProfilesFilter)
{
    TUploadProfileItem& profile = AddProfile("site");
    profile.SavePassword = true;
    profile.Password = PasswordToStore("pw");
    Tree.Folder("local");
    profile.LocalDirName = Tree.Path("local");
    profile.LocalFileFilter = "*.html;*.css";
    EXPECT_TRUE(Engine.Connection().ApplySiteProfile(0));
    profile.LocalDirName = Tree.Path("missing");
    profile.LocalFileFilter.clear();
    EXPECT_TRUE(Engine.Connection().ApplySiteProfile(0));
    EXPECT_EQ(Pane.Visited, QStringList{Tree.Path("local")});
    // A profile without a filter shows every file again.
    EXPECT_EQ(Pane.Filters, QStringList({"*.html;*.css", ""}));
}

// Whitespace-only counts as a missing host. The first prompt asks for the host in plain text, and
// the answer is trimmed and written to both the client and the profile. Cancelling the password
// prompt then sends nothing and leaves both the log and panel 3 empty.
TEST_F(SiteConnection, ConnectToSiteAsksForHostAndPasswordAndCancelsQuietly)
{
    TUploadProfileItem& profile = AddProfile("site");
    Engine.Connection().SelectSite("site");
    Client.SetUserName("bob");
    Client.SetHostName("  ");
    Window.UI.Inputs = {"  host.example.org  ", std::nullopt};
    Engine.Connection().ConnectToSite();
    const QStringList& seen = Window.UI.InputsSeen;
    EXPECT_EQ(seen.value(0), "Invalid Hostname");
    EXPECT_EQ(seen.value(2), "Password Required");
    EXPECT_EQ(seen.value(3), "Please enter the login password for 'bob'");
    EXPECT_EQ(Window.UI.InputHidden, (std::vector<bool>{false, true}));
    EXPECT_EQ(Client.HostName(), "host.example.org");
    EXPECT_EQ(profile.HostName, "host.example.org");
    EXPECT_TRUE(Client.Requests.isEmpty());
    EXPECT_TRUE(Engine.Log().Lines().isEmpty());
    EXPECT_TRUE(Window.Panels[3].isEmpty());

    // Answered: the trimmed password, the log line and the connect request.
    Window.UI.Inputs = {" secret "};
    Engine.Connection().ConnectToSite();
    EXPECT_EQ(Client.PassWord(), "secret");
    EXPECT_EQ(Engine.Log().Lines(), QStringList{"! Connecting to host.example.org..."});
    EXPECT_EQ(Client.Requests, QStringList{"ConnectAsync"});
}

// The profile saves the login password but the SOCKS4A firewall does not save its own, so the only
// prompt at connect time asks for the SOCKS password and names the SOCKS server.
TEST_F(SiteConnection, ConnectToSiteAsksForAnUnsavedSocksPassword)
{
    TUploadProfileItem& profile = AddProfile("site");
    profile.SavePassword = true;
    profile.Password = PasswordToStore("pw");
    profile.Firewall = "wall";
    AddFirewall("wall", 2, false);
    ASSERT_TRUE(Engine.Connection().ApplySiteProfile(0));
    Window.UI.Inputs = {"sockanswer"};
    Engine.Connection().ConnectToSite();
    EXPECT_EQ(Window.UI.InputsSeen, (QStringList{"Password Required", "Please enter the login password for 'socks.example.org'"}));
    EXPECT_EQ(Client.SocksPassword(), "sockanswer");
    EXPECT_EQ(Client.Requests, QStringList{"ConnectAsync"});
}

// With no profiles, ConnectToSite returns false and sends no request.
TEST_F(SiteConnection, ConnectToSiteWithoutProfilesLeavesTheWizardToTheCaller)
{
    EXPECT_FALSE(Engine.Connection().ConnectToSite());
    EXPECT_TRUE(Client.Requests.isEmpty());
}

TEST_F(SiteConnection, RetryLoginAsksAgainAndResends)
{
    struct Case {
        TFtpRequest request;
        QString user; // the client's user name before
        QString panel;
        QString caption;
        QString prompt;
        QString resent;
    };
    // A failed user command asks for a username and resends UserAsync, and a failed password
    // resends PassAsync. A failed connect asks for the username when the client has none and for
    // the password otherwise, but resends UserAsync in both cases. Panel 3 gets a message for
    // each.
    const Case cases[] = {
        {ftpUserAsync, "bob", "Invalid Username for ftp.example.org", "Invalid Username",
         "Re-enter the login username for 'ftp.example.org'", "UserAsync"},
        {ftpPassAsync, "bob", "Invalid Password for ftp.example.org", "Invalid Password",
         "Re-enter the login password for user 'bob'", "PassAsync"},
        {ftpConnectAsync, "", "Invalid login information for ftp.example.org", "Invalid Username",
         "Re-enter the login username for 'ftp.example.org'", "UserAsync"},
        {ftpConnectAsync, "bob", "Invalid login information for ftp.example.org", "Invalid Password",
         "Re-enter the login password for user 'bob'", "UserAsync"},
    };
    TUploadProfileItem& profile = AddProfile("site");
    profile.SavePassword = true;
    Engine.Connection().SelectSite("site");
    Client.SetHostName("ftp.example.org");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt.toStdString());
        Client.SetUserName(c.user);
        Client.Requests.clear();
        Window.Panels[3].clear();
        Window.UI.InputsSeen.clear();
        Window.UI.InputHidden.clear();
        Window.UI.Inputs = {"answer"};
        Engine.Connection().RetryLogin(c.request);
        EXPECT_EQ(Window.Panels[3], QStringList{c.panel});
        EXPECT_EQ(Window.UI.InputsSeen, (QStringList{c.caption, c.prompt}));
        // Only the password prompt hides its input.
        EXPECT_EQ(Window.UI.InputHidden, std::vector<bool>{c.caption == "Invalid Password"});
        EXPECT_EQ(Client.Requests, QStringList{c.resent});
        // A new username goes into the profile as typed. A new password goes to the client in
        // plain form and into the profile scrambled, since the profile saves passwords.
        if (c.caption == "Invalid Username") {
            EXPECT_EQ(profile.Username, "answer");
        } else {
            EXPECT_EQ(Client.PassWord(), "answer");
            EXPECT_EQ(PasswordFromStore(profile.Password), "answer");
            EXPECT_NE(profile.Password, "answer");
        }
    }
}

// Cancelling the retry prompt writes the message as the second line of panel 3 and as a log line
// prefixed with "! ". It also sends AbortAsync and empties the queue that was started.
TEST_F(SiteConnection, CancelledRetryLogsAndEndsTheSession)
{
    AddProfile("site");
    Engine.Connection().SelectSite("site");
    Engine.StartQueue(TSessionStep::Download, {{"/a", false}}, false);
    Window.UI.Inputs = {std::nullopt};
    Engine.Connection().RetryLogin(ftpPassAsync);
    const QString text = "PassAsync cancelled by user. Please Check you username and password settings for site.";
    EXPECT_EQ(Window.Panels[3].value(1), text);
    EXPECT_EQ(Engine.Log().Lines(), QStringList{"! " + text});
    EXPECT_TRUE(Client.Requests.contains("AbortAsync"));
    EXPECT_TRUE(Engine.Job().Queue().empty());
}

// Choosing a site keeps the spelling of the same site named in another case; a rename in the
// site manager takes the new spelling as it is.
TEST_F(SiteConnection, TheSessionsSiteIsChosenIgnoringCaseAndRenamedAsSpelt)
{
    // With "mid" already chosen, choosing "MID" keeps "mid". Choosing another site or none takes
    // that name. Renaming takes the new spelling exactly.
    struct Case {
        bool rename;
        const char* name;
        const char* result;
    };
    const Case cases[] = {
        {false, "MID", "mid"},
        {false, "Alpha", "Alpha"},
        {false, "", ""},
        {true, "MID", "MID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Choosing no site first gives each case the same starting point.
        Engine.Connection().SelectSite({});
        Engine.Connection().SelectSite("mid");
        if (c.rename)
            Engine.Connection().CurrentSiteRenamed(c.name);
        else
            Engine.Connection().SelectSite(c.name);
        EXPECT_EQ(Engine.State().CurrentSiteName(), c.result);
    }
}

// The folder to change into once the pending site is listed (a bookmark's) survives the end of
// this session; any other follow-up, or one without a pending site, does not. A site chosen
// without a folder, or none, drops the folder of one chosen before.
TEST_F(SiteConnection, SetOfflineClearsTheSessionButKeepsAPendingSitesFolder)
{
    Engine.Connection().SelectSite("site");
    Engine.State().CurrentRemoteFolder = "/pub/";
    // Sets a missing folder. The end of the session must clear it even though the pending site's
    // folder is kept.
    Engine.Record().DropMissingFolderAfterListing("/gone/");
    // Sets a pending site with a folder to change into once it is listed. After SetOffline, the
    // follow-up must still be ChangeFolder to /pub/docs/.
    Engine.Connection().ConnectAfterSession("other", "/pub/docs/");
    Engine.Connection().SetOffline();
    EXPECT_EQ(Window.OfflineShown, QStringList{"site"});
    EXPECT_EQ(Engine.State().CurrentRemoteFolder, "");
    EXPECT_EQ(Engine.Request().AfterListing.Step, TSessionStep::ChangeFolder);
    EXPECT_EQ(Engine.Request().MissingFolder, "");
    EXPECT_EQ(Engine.Request().AfterListing.Folder, "/pub/docs/");
    // -1 after SetOffline, which differs from the -2 used elsewhere as an untouched value.
    EXPECT_EQ(Window.CheckedServer, -1);
    EXPECT_EQ(Window.HistoryClears, 1);
    EXPECT_EQ(Window.SearchStops, 1);
    // Replaces the follow-up with a completion. The next SetOffline drops it, even though the
    // pending site is still set.
    Engine.Record().ListThen([] {});
    Engine.Connection().SetOffline();
    EXPECT_EQ(Engine.Request().AfterListing.Step, TSessionStep::None);
    // A pending site chosen with no folder, or with an empty name, drops the folder set just
    // before. Its follow-up reads None, and the folder is empty after SetOffline.
    for (const QString site : {"", "third"}) {
        SCOPED_TRACE(site.toStdString());
        Engine.Connection().ConnectAfterSession("other", "/pub/other/");
        Engine.Connection().ConnectAfterSession(site);
        EXPECT_EQ(Engine.Connection().PendingSiteNode(), site);
        EXPECT_EQ(Engine.Request().AfterListing.Step, TSessionStep::None);
        Engine.Connection().SetOffline();
        EXPECT_EQ(Engine.Request().AfterListing.Folder, "");
    }
    // A completion waiting for the next listing is not the pending site's to drop.
    Engine.Record().ListThen([] {});
    Engine.Connection().ConnectAfterSession({});
    EXPECT_EQ(Engine.Request().AfterListing.Step, TSessionStep::Completion);
}

} // namespace
