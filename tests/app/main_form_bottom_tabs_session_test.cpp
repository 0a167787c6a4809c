// The bottom tabs against pyftpdlib on loopback: the history and the offline search after three
// folders were listed, going to a hit's folder, and opening remote bookmarks offline and while
// connected.
#include "loopback_login.h"

#include "app/bottom_tabs/bottom_tabs.h"
#include "app/bottom_tabs/search_list_view.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/site_tree/site_tree.h"
#include "app/status_bar_main.h"
#include "platform/rtl/events.h"
#include "platform/menus/action_list.h"
#include "routines/password_scrambling.h"
#include "app/bottom_tabs/search_results.h"
#include "session/search_thread.h"
#include "shell/pt_list_view.h"
#include "support/pump.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Builds on the loopback login fixture: SetUp fills the account's home with four folders and a
// file in each, and the helpers show the form, wait for a listed folder, focus one row and add a
// profile that points at the loopback server.
class BottomTabsSession : public TLoopbackFormTest {
protected:
    void SetUp() override
    {
        TLoopbackFormTest::SetUp();
        // Without a server there is no home to fill, so SetUp stops after the base class; each
        // test starts with NEED_SERVER.
        if (!server_)
            return;
        const QDir home(account_.home);
        // Of the four files only one/index.html and three/Index.txt fit the pattern "?ndex.*" used
        // below; two/readme.txt and docs/page.html do not, and "docs" is the folder the bookmark
        // tests open.
        for (const char* folder : {"docs", "one", "two", "three"})
            home.mkdir(folder);
        for (const char* file : {"docs/page.html", "one/index.html", "two/readme.txt", "three/Index.txt"}) {
            QFile out(account_.home + '/' + file);
            // ASSERT_TRUE in a void method ends only SetUp, and googletest then marks the test
            // failed.
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("text\n");
        }
    }
    TTarnwickFTPApp& Show()
    {
        // MakeForm builds the window; the fixed size lays the panes out before rows are focused or
        // listings waited on.
        TTarnwickFTPApp& form = MakeForm();
        form.resize(900, 640);
        form.show();
        return form;
    }
    // The session is ready in Folder, its listing shown.
    bool ReadyIn(const QString& Folder)
    {
        // The folder is compared as written, so "/one/" and "/one" differ; the listing must hold
        // more than one row and no longer be retrieving, so a listing still being filled does not
        // count as ready.
        return pumpUntil(
            [&] {
                return Form->Engine().Client().Connected() && Form->Engine().Client().State() == ftpReady &&
                       Form->Engine().State().CurrentRemoteFolder == Folder && Form->RemotePane().lvRemote()->Count() > 1 &&
                       !Form->RemotePane().lvRemote()->Retrieving();
            },
            20000);
    }
    void FocusRow(TListView* List, int Row)
    {
        // Clearing first leaves Row as the only selected row, and it is also made the focused
        // item, so commands reading either the selection or the focus see the same row.
        List->ClearSelection();
        List->Item(Row)->SetSelected(true);
        List->SetItemFocused(List->Item(Row));
    }
    // A profile of the account named Name.
    void AddProfile(const QString& Name)
    {
        TUploadProfileItem* profile = UploadProfiles()->Add();
        profile->ItemName = Name;
        profile->HostName = "127.0.0.1";
        // The port is the running server's, so the profile reaches the same loopback server the
        // login fixture uses.
        profile->Port = QString::number(server_->Port());
        profile->Username = account_.user;
        // The password goes through PasswordToStore, the form in which profiles keep it, and
        // SavePassword marks it as saved with the profile.
        profile->Password = PasswordToStore(account_.password);
        profile->SavePassword = true;
        profile->PassiveMode = true;
    }
};

TEST_F(BottomTabsSession, SearchesTheListedFoldersAndGoesToAHitsFolder)
{
    NEED_SERVER();
    TTarnwickFTPApp& form = Show();
    StartLogin(form);
    ASSERT_TRUE(ReadyIn("/"));
    // Each change is awaited before the next, so every folder is listed once and enters the
    // listing cache the search reads and the history.
    for (const char* folder : {"/one/", "/two/", "/three/"}) {
        form.Engine().Folders().ChangeFolder(folder);
        ASSERT_TRUE(ReadyIn(folder)) << folder;
    }
    TListView* history = form.BottomTabs().lvHistory();
    // Four rows: "/" and the three folders, newest first, so "/three/" leads and "/" is last.
    ASSERT_EQ(history->Count(), 4);
    EXPECT_EQ(history->Item(0)->Caption(), "/three/");
    EXPECT_EQ(history->Item(3)->Caption(), "/");

    form.BottomTabs().StartSearch("?ndex.*", true, false);
    // The search runs on its own thread; the test pumps events until it reports finished, waiting
    // at most 20000.
    ASSERT_TRUE(pumpUntil([&] { return form.BottomTabs().SearchThread()->Finished(); }, 20000));
    TListView* hits = form.BottomTabs().lvSearch();
    // Two hits, ordered by folder: index.html in "/one/", then Index.txt in "/three/", so both
    // letter cases of the first character match.
    ASSERT_EQ(hits->Count(), 2);
    EXPECT_EQ(hits->Item(0)->Caption(), "index.html");
    EXPECT_EQ(hits->Item(0)->SubItems().value(0), "/one/");
    EXPECT_EQ(hits->Item(1)->Caption(), "Index.txt");
    EXPECT_EQ(hits->Item(1)->SubItems().value(0), "/three/");
    EXPECT_EQ(form.StatusBarMain->PanelText(2), "Search is complete. Found 2 matches.");

    // A heading row leads nowhere.
    TListItem* heading = hits->Insert(0);
    heading->SetCaption("Searching for ?ndex...");
    heading->SetImageIndex(SearchPlaceholderImage);
    FocusRow(hits, 0);
    form.Commands().Action("actViewSearchItem")->Update();
    EXPECT_FALSE(form.Commands().Action("actViewSearchItem")->isEnabled());
    Fire(hits->OnDblClick, hits);
    EXPECT_EQ(form.Engine().Client().State(), ftpReady);
    // Removing the heading makes row 0 the index.html hit again.
    hits->Delete(0);

    FocusRow(hits, 0);
    Fire(hits->OnDblClick, hits);
    // Opening the hit changes into "/one/", the folder shown in the hit's first column.
    ASSERT_TRUE(ReadyIn("/one/"));
    EXPECT_EQ(history->Item(0)->Caption(), "/one/");
    // "/one/" was already in the history, so it moves to the top instead of adding a row: the
    // order becomes "/one/", "/three/", "/two/", "/", and row 1 is "/three/".
    EXPECT_EQ(history->Count(), 4);

    // Going to a history row changes there too.
    FocusRow(history, 1);
    ASSERT_EQ(history->Item(1)->Caption(), "/three/");
    Fire(history->OnDblClick, history);
    ASSERT_TRUE(ReadyIn("/three/"));
}

TEST_F(BottomTabsSession, ARemoteBookmarkOpenedOfflineConnectsThenChangesIntoItsFolder)
{
    NEED_SERVER();
    AddProfile("loopback");
    TTarnwickFTPApp& form = Show();
    // The site tree is filled only after the window shows, so the test waits until the profile's
    // node exists before selecting the site.
    ASSERT_TRUE(pumpUntil([&] { return form.RemotePane().SiteTree().FindSiteNode("loopback") != nullptr; }));
    // The bookmark takes its host from the selected site, so "loopback" is selected while it is
    // made and then cleared, leaving the form offline with no site selected.
    form.Engine().Connection().SelectSite("loopback");
    form.BottomTabs().AddBookmark("/docs/", true);
    form.Engine().Connection().SelectSite({});
    // Rows 0 and 1 are the "Local Bookmarks" and "Remote Bookmarks" headers, so row 2 is the one
    // bookmark.
    FocusRow(form.BottomTabs().lvBookmarks(), 2);
    form.Commands().Execute("actViewBookmarkItem");
    ASSERT_TRUE(ReadyIn("/docs/"));
    // Once the folder is reached the step waiting for the listing is cleared, and no message was
    // shown on the way.
    EXPECT_EQ(form.Engine().Request().AfterListing.Step, TSessionStep::None);
    EXPECT_EQ(form.Engine().Request().AfterListing.Folder, "");
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(BottomTabsSession, RemoteBookmarksWhileConnected)
{
    NEED_SERVER();
    AddProfile("loopback");
    AddProfile("local");
    UploadProfiles()->GetProfile(1)->HostName = "localhost";
    TUploadProfileItem* other = UploadProfiles()->Add();
    other->ItemName = "Other";
    other->HostName = "other.invalid";
    TTarnwickFTPApp& form = Show();
    StartLogin(form);
    ASSERT_TRUE(ReadyIn("/"));
    TSessionEngine& engine = form.Engine();
    const TSessionState& state = engine.State();
    engine.Connection().SelectSite("Other");
    form.BottomTabs().AddBookmark("/www/docs/", true);
    engine.Connection().SelectSite("loopback");
    // New remote bookmarks stand right under their header, so the rows are now: headers,
    // "loopback: two" at row 2, "Other: docs" at row 3.
    form.BottomTabs().AddBookmark("/two/", true);

    // Another host, answered No: nothing changes.
    MessageAnswer = 7;
    FocusRow(form.BottomTabs().lvBookmarks(), 3);
    form.Commands().Execute("actViewBookmarkItem");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0],
              "The bookmark 'Other: docs' is located on a different remote site (other.invalid) than the \r\n"
              "current site (127.0.0.1). Would you like to connect to 'other.invalid'? This will \r\n"
              "disconnect the current site.");
    // Declining leaves the session as it was: still connected and ready in "/", with no step
    // waiting for a listing and no site waiting to connect.
    EXPECT_TRUE(form.Engine().Client().Connected());
    EXPECT_EQ(form.Engine().Client().State(), ftpReady);
    EXPECT_EQ(form.Engine().Request().AfterListing.Step, TSessionStep::None);
    EXPECT_EQ(form.Engine().Request().AfterListing.Folder, "");
    EXPECT_EQ(form.Engine().Connection().PendingSiteNode(), "");
    EXPECT_EQ(state.CurrentRemoteFolder, "/");

    // The same host: the session changes into the folder.
    FocusRow(form.BottomTabs().lvBookmarks(), 2);
    form.Commands().Execute("actViewBookmarkItem");
    ASSERT_TRUE(ReadyIn("/two/"));
    // A bookmark on the connected host changes folder without asking, so the message count stays
    // at one.
    EXPECT_EQ(Messages.size(), 1);

    // Another host answered Yes: this session ends, the bookmark's site is connected and its
    // folder reached once listed.
    engine.Connection().SelectSite("local");
    // "local: docs" now takes row 2, pushing "loopback: two" to row 3 and "Other: docs" to row 4.
    form.BottomTabs().AddBookmark("/docs/", true);
    engine.Connection().SelectSite("loopback");
    MessageAnswer = 6;
    FocusRow(form.BottomTabs().lvBookmarks(), 2);
    form.Commands().Execute("actViewBookmarkItem");
    ASSERT_EQ(Messages.size(), 2);
    ASSERT_TRUE(ReadyIn("/docs/"));
    EXPECT_EQ(form.Engine().Client().HostName(), "localhost");
    // state is a reference to the engine's state, so it reads the site connected after the switch.
    EXPECT_EQ(state.CurrentSiteName(), "local");
}

} // namespace
