// The main window's bottom tabs without a server: the owner-drawn tab set, the log's drawing and
// commands, the history rows, the bookmark rows with their headers, making, editing and deleting
// bookmarks, the messages of a bookmark that cannot be opened, and the search thread stopped
// before another search, before the listing cache goes and when the window closes.
#include "main_form_fixture.h"

#include "app/app_images.h"
#include "app/bottom_tabs/bottom_tabs.h"
#include "app/bottom_tabs/log_line_delegate.h"
#include "app/bottom_tabs/new_bookmark.h"
#include "app/bottom_tabs/search_list_view.h"
#include "app/bottom_tabs/tab_set.h"
#include "dialogs/bookmark_properties_frm.h"
#include "dialogs/list_box_hrz.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/events.h"
#include "platform/menus/action_list.h"
#include "platform/ui/modal_results.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/std_controls.h"
#include "routines/date_stamp.h"
#include "app/bottom_tabs/search_results.h"
#include "session/search_thread.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"
#include "shell/pt_list_view.h"
#include "support/pump.h"
#include "support/test_engine.h"
#include "support/scripted_prompts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QTest>

namespace {

// Make finds the three lists of the bottom area by object name after building the form; the
// helpers list row captions, focus one row, read an action's enabled state and write listing cache
// files.
class BottomTabs : public TMainFormTest {
protected:
    TTarnwickFTPApp& Make()
    {
        TTarnwickFTPApp& form = MakeForm();
        History = form.findChild<TPTListView*>("lvHistory");
        BookmarkList = form.findChild<TPTListView*>("lvBookmarks");
        Search = form.findChild<TSearchListView*>("lvSearch");
        return form;
    }
    static QStringList Captions(const TListView* List)
    {
        // Captions are read in row order, headers included, so a list can be compared as a whole.
        QStringList captions;
        for (int i = 0; i < List->Count(); ++i)
            captions += List->Item(i)->Caption();
        return captions;
    }
    void FocusRow(TListView* List, int Row)
    {
        List->ClearSelection();
        List->Item(Row)->SetSelected(true);
        List->SetItemFocused(List->Item(Row));
    }
    bool Enabled(const char* Name)
    {
        TAction* action = Form->Commands().Action(QString::fromLatin1(Name));
        // Update runs before the state is read, so the answer follows the rows focused just before
        // and not an earlier update.
        action->Update();
        return action->isEnabled();
    }
    // Writes Count listing lines naming index files into a new cache file of Folder.
    void CacheListing(const QString& Folder, int Count, const QString& Name = "index")
    {
        // Each line is a Unix-style long listing entry ending in CRLF, naming Name followed by its
        // index: Count 3 with "other" gives other0, other1 and other2.
        QByteArray lines;
        for (int i = 0; i < Count; ++i)
            lines += "-rw-r--r--   1 owner group     2048 Jan 15  2003 " + Name.toUtf8() +
                     QByteArray::number(i) + "\r\n";
        // The counter gives each call a file of its own, cache1.tmp, cache2.tmp and so on, so a
        // folder cached again does not overwrite an earlier file.
        const QString name = "cache" + QString::number(++cacheFiles_) + ".tmp";
        Tree.File(name, lines);
        // The file is registered as the cached listing of Folder, which is what the search reads
        // instead of a server.
        TTestEngine::StateOf(Form->Engine()).AddDirResult(Folder, Tree.Path(name));
    }

    TPTListView* History = nullptr;
    TPTListView* BookmarkList = nullptr;
    TSearchListView* Search = nullptr;

private:
    // Incremented before use, so the first file is cache1.tmp.
    int cacheFiles_ = 0;
};

TEST_F(BottomTabs, TheTabSetShowsItsFourViewsWithTheSelectedCaptionBoldAndBlue)
{
    TTarnwickFTPApp& form = Make();
    auto* tabs = form.findChild<TTabSet*>("TabSet");
    ASSERT_TRUE(tabs);
    struct Tab {
        const char* caption;
        const char* view;
        int image;
    } expected[] = {{"Log", "lbFtpDisplayLog", 25},
                    {"History", "lvHistory", 27},
                    {"Bookmarks", "lvBookmarks", 38},
                    {"Search", "lvSearch", 30}};
    // Each tab pairs a caption with its view, matched by object name, and carries its picture
    // index in the bar's tab data.
    ASSERT_EQ(tabs->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs->tabText(i), expected[i].caption);
        EXPECT_EQ(tabs->widget(i)->objectName(), expected[i].view);
        EXPECT_EQ(tabs->Bar()->tabData(i).toInt(), expected[i].image);
    }
    // The lists' columns.
    EXPECT_EQ(History->Column(0).Caption, "Remote Folder");
    EXPECT_EQ(History->Column(1).Width, 150);
    EXPECT_EQ(BookmarkList->Column(1).Caption, "Folder");
    ASSERT_EQ(Search->ColumnCount(), 5);
    EXPECT_EQ(Search->Column(1).Caption, "In Folder");
    // The search list's third column, right-aligned, holds numbers.
    EXPECT_EQ(Search->Column(2).Alignment, taRightJustify);

    form.resize(800, 600);
    form.show();
    form.Commands().Execute("actToolbarBookmarks");
    // The bookmarks command selects tab index 2, which is drawn blue and bold while the others use
    // the window text colour and a normal font.
    EXPECT_EQ(tabs->currentIndex(), 2);
    TTabSetBar* bar = tabs->Bar();
    EXPECT_EQ(bar->TabColor(2), QColor(0, 0, 255));
    EXPECT_EQ(bar->TabColor(1), form.palette().color(QPalette::WindowText));
    EXPECT_TRUE(bar->TabFont(2).bold());
    EXPECT_FALSE(bar->TabFont(1).bold());
    // A tab is as wide as its caption in its font, its picture and the margins.
    const auto width = [&](int Tab) {
        return QFontMetrics(bar->TabFont(Tab)).horizontalAdvance(bar->tabText(Tab));
    };
    // extra is the room a tab takes beyond its caption, picture and margins included; it must be
    // the same for the bold selected tab and a plain one.
    const int extra = bar->tabRect(2).width() - width(2);
    EXPECT_EQ(bar->tabRect(1).width() - width(1), extra);
    form.Commands().Execute("actViewHistory");
    EXPECT_EQ(tabs->currentIndex(), 1);
    // After switching to History the widths still follow each tab's own font, so the bar measures
    // captions again when the selection moves.
    EXPECT_EQ(bar->tabRect(2).width(), width(2) + extra);
    EXPECT_EQ(bar->tabRect(1).width(), width(1) + extra);
    // The History tab is wider than its caption in the window's font, since the picture and
    // margins are added.
    EXPECT_GT(bar->tabRect(1).width(), QFontMetrics(form.font()).horizontalAdvance("History"));
}

TEST(LogLines, ArePicturedByTheirFirstCharacter)
{
    const struct {
        const char* Line;
        int Image;
        const char* Text;
    } rows[] = {
        {"! Session opened", AppImage::LogNotice, " Session opened"},
        {"* FTP Error", AppImage::LogError, " FTP Error"},
        {"< 230 Login successful.", AppImage::LogReply, " 230 Login successful."},
        {"> PASS (hidden)", AppImage::LogCommand, " PASS (hidden)"},
        {"Winsock version 1.1", AppImage::LogPlain, "Winsock version 1.1"},
        {"", AppImage::LogPlain, ""},
    };
    // The first character picks the picture: "!", "*", "<" and ">" each have one and are dropped
    // from the text, leaving the space after them; any other line, the empty one included, gets
    // the plain picture and stays as it is.
    for (const auto& row : rows) {
        EXPECT_EQ(LogLineImage(row.Line), row.Image) << row.Line;
        EXPECT_EQ(LogLineText(row.Line), row.Text) << row.Line;
    }
}

TEST_F(BottomTabs, TheLogShowsPicturedLinesAndCopiesAndClears)
{
    TTarnwickFTPApp& form = Make();
    TSessionEngine& engine = form.Engine();
    TListBoxHrz* log = form.BottomTabs().lbFtpDisplayLog();
    QMenu* popLog = form.BottomTabs().popLog();
    const int before = log->count();
    // The newest line before the test's own is the program's version line.
    EXPECT_EQ(log->item(before - 1)->text(), "Tarnwick Halyard FTP 5.2.0.0");
    engine.AddLogLine("! Session opened at noon");
    engine.AddLogLine("> USER anna");
    ASSERT_EQ(log->count(), before + 2);
    // Adding a line makes it the current row, so the newest line is the one in view.
    EXPECT_EQ(log->currentRow(), before + 1);

    // The notice's picture is drawn at the line's left.
    form.resize(800, 600);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect noticeRect = log->visualItemRect(log->item(before));
    const QImage shot = log->viewport()->grab().toImage();
    const QImage notice = form.ImageListSm->GetImage(AppImage::LogNotice).convertToFormat(shot.format());
    // The picture is 16 pixels square at two pixels from the row's left, centred in height; a row
    // 20 high puts it 2 below the top. Only the centre pixel is compared.
    const QPoint at(noticeRect.left() + 2, noticeRect.top() + (noticeRect.height() - 16) / 2);
    EXPECT_EQ(shot.copy(QRect(at, QSize(16, 16))).pixel(8, 8), notice.pixel(8, 8));

    QApplication::clipboard()->clear();
    log->clearSelection();
    // With no row selected, the first menu command copies nothing and the clipboard stays empty.
    popLog->actions()[0]->trigger(); // nothing selected: nothing copied
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
    log->setCurrentRow(before + 1);
    popLog->actions()[0]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "> USER anna");
    popLog->actions()[1]->trigger();
    // The second command copies all lines joined by CRLF, so the last two lines end the text.
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("! Session opened at noon\r\n> USER anna"));

    // Clearing saves the log first, whatever LogSave says.
    AppSettings()->LogSave = false;
    // The fourth command clears both the displayed list and the engine's lines, after writing them
    // to the log file.
    popLog->actions()[3]->trigger();
    EXPECT_EQ(log->count(), 0);
    EXPECT_TRUE(engine.Log().Lines().isEmpty());
    QFile file(TSessionLog::LogFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("> USER anna"));
}

// "FTP Log" is ticked exactly while the bottom area shows the log: not after the area is hidden,
// another tab is chosen or the editor takes the area's place.
TEST_F(BottomTabs, TheLogItemIsTickedWhileTheLogShows)
{
    TTarnwickFTPApp& form = Make();
    form.show();
    // The tick is read straight from the action, without Update, so it must follow each change at
    // once.
    const auto ticked = [&] { return form.Commands().Action("actViewLog")->isChecked(); };
    form.Commands().Execute("actViewLog");
    EXPECT_TRUE(ticked());
    form.Commands().Execute("actViewEditWindow");
    EXPECT_FALSE(form.Commands().Action("actViewEditWindow")->isChecked());
    EXPECT_FALSE(ticked());
    form.Commands().Execute("actViewEditWindow");
    EXPECT_TRUE(ticked());
    // Choosing History in the tab set removes the tick without going through any command.
    form.findChild<TTabSet*>("TabSet")->setCurrentIndex(1);
    EXPECT_FALSE(ticked());
    form.Commands().Execute("actViewLog");
    EXPECT_TRUE(ticked());
    // Tab 0 of the main tabs replaces the bottom area, so the tick goes.
    form.tabMain->setCurrentIndex(0);
    EXPECT_FALSE(ticked());
}

// The search list's heading row carries the window's "still to come" picture at 2,1, which an
// ordinary row without a picture does not.
TEST_F(BottomTabs, TheSearchHeadingRowShowsItsPicture)
{
    TTarnwickFTPApp& form = Make();
    form.resize(800, 600);
    form.show();
    form.Commands().Execute("actViewSearchResults");
    // Row 0 gets the placeholder picture and row 1 none, so only row 0 should have a picture
    // drawn.
    Search->Add()->SetImageIndex(SearchPlaceholderImage);
    Search->Add()->SetImageIndex(-1);
    const QImage picture = form.ImageListSm->GetImage(AppImage::Placeholder);
    // Counts pixels in a picture-sized box, two pixels from the cell's left and one from its top,
    // that differ from the list's base colour.
    const auto drawnPixels = [&](int Row) {
        const QRect rect = Search->View()->visualRect(Search->View()->model()->index(Row, 0));
        const QImage shot = Search->View()->viewport()->grab().toImage();
        const QColor base = Search->palette().color(QPalette::Base);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += shot.pixelColor(rect.left() + 2 + x, rect.top() + 1 + y) != base;
        return count;
    };
    // (The plain row may show a focus frame's edge there.)
    EXPECT_GT(drawnPixels(0), drawnPixels(1) + 30) << drawnPixels(0) << " " << drawnPixels(1);
}

TEST_F(BottomTabs, HistoryKeepsOneRowPerFolderTheNewestOnTop)
{
    TTarnwickFTPApp& form = Make();
    // "/a/" is added twice and "/A/" once more: the repeat moves "/a/" to the top without a second
    // row, and "/A/" counts as a different folder.
    for (const char* folder : {"/a/", "/b/", "/a/", "/A/"})
        form.BottomTabs().AddHistoryFolder(folder);
    EXPECT_EQ(Captions(History), QStringList({"/A/", "/a/", "/b/"}));
    EXPECT_EQ(History->ItemFocused(), History->Item(0));
    // The row's first sub item holds text, shown in the second column.
    EXPECT_FALSE(History->Item(0)->SubItems().value(0).isEmpty());
    // Going to a history folder needs a ready session.
    EXPECT_FALSE(Enabled("actViewHistoryItem"));

    // The menu's bookmark item needs a selected row.
    auto* addBookmark = form.BottomTabs().popHistory()->findChild<QAction*>("popHistorymniAddBk");
    ASSERT_TRUE(addBookmark);
    // The menu is never shown, so aboutToShow is emitted by hand to run the code that enables its
    // items.
    Q_EMIT form.BottomTabs().popHistory()->aboutToShow();
    EXPECT_TRUE(addBookmark->isEnabled());
    form.Engine().Connection().SelectSite("Alpha");
    FocusRow(History, 2);
    addBookmark->trigger();
    // The bookmark takes its caption from the selected site and the folder's last name: "/b/"
    // under site "Alpha" becomes "Alpha: b".
    EXPECT_EQ(Captions(BookmarkList), QStringList({"Local Bookmarks", "Remote Bookmarks", "Alpha: b"}));
    History->ClearSelection();
    Q_EMIT form.BottomTabs().popHistory()->aboutToShow();
    EXPECT_FALSE(addBookmark->isEnabled());

    form.BottomTabs().ClearHistory();
    EXPECT_EQ(History->Count(), 0);
}

TEST_F(BottomTabs, NewBookmarksStandDirectlyUnderTheirHeader)
{
    TTarnwickFTPApp& form = Make();
    EXPECT_EQ(Captions(BookmarkList), QStringList({"Local Bookmarks", "Remote Bookmarks"}));
    form.Engine().Connection().SelectSite("Alpha");
    // true makes a remote bookmark, stored with type 1, whose host is the selected site.
    TBookmarkItem* docs = form.BottomTabs().AddBookmark("/www/docs/", true);
    EXPECT_EQ(docs->Comment, "Alpha: docs");
    EXPECT_EQ(docs->Host, "Alpha");
    EXPECT_EQ(docs->BookmarkType, 1);
    EXPECT_EQ(docs->DateLastAccessed, "");
    EXPECT_EQ(docs->DateModified, docs->DateCreated);
    // The item name is "Bookmark" followed by the creation stamp, and a new bookmark counts as
    // modified when it is created and has never been opened.
    EXPECT_EQ(docs->ItemName, "Bookmark" + docs->DateCreated);
    form.BottomTabs().AddBookmark("/www/img/", true);
    Tree.Folder("local");
    const QString local = Tree.Path("local");
    form.BottomTabs().AddBookmark(local, false);
    EXPECT_EQ(Captions(BookmarkList),
              QStringList({"Local Bookmarks", local, "Remote Bookmarks", "Alpha: img", "Alpha: docs"}));
    EXPECT_EQ(BookmarkList->Item(4)->SubItems(), QStringList{"/www/docs/"});
    // BookmarkOfRow returns the collection item a row stands for, so the row and the collection
    // refer to one object.
    EXPECT_EQ(TBottomTabs::BookmarkOfRow(BookmarkList->Item(4)), docs);

    // Made again from the collection, in its order, the rows stand the same way.
    form.BottomTabs().FillBookmarkList();
    EXPECT_EQ(Captions(BookmarkList),
              QStringList({"Local Bookmarks", local, "Remote Bookmarks", "Alpha: img", "Alpha: docs"}));
}

// Reloading the settings loads the bookmarks anew: the rows stand for the loaded ones.
TEST_F(BottomTabs, TheBookmarkRowsFollowAReloadOfTheSettings)
{
    TTarnwickFTPApp& form = Make();
    form.Engine().Connection().SelectSite("Alpha");
    form.BottomTabs().AddBookmark("/www/docs/", true);
    // Only docs is saved; img exists in memory only.
    Bookmarks()->Save();
    form.BottomTabs().AddBookmark("/www/img/", true); // not saved: the reload drops it
    MessageAnswer = mrYes;
    form.Commands().Execute("actHelpReloadAppSettings");
    EXPECT_EQ(Captions(BookmarkList), QStringList({"Local Bookmarks", "Remote Bookmarks", "Alpha: docs"}));
    ASSERT_EQ(Bookmarks()->Bookmarks()->Count(), 1);
    // After the reload the row maps to the newly loaded item, not to one from before.
    EXPECT_EQ(TBottomTabs::BookmarkOfRow(BookmarkList->Item(2)), Bookmarks()->Bookmarks()->GetItem(0));

    FocusRow(BookmarkList, 2);
    TScriptedPrompts prompts;
    prompts.Then(Click("&Yes"));
    // Deleting asks first; the scripted click answers Yes, removing both the row and the
    // collection item.
    form.Commands().Execute("actFileDeleteBookmark");
    EXPECT_EQ(Captions(BookmarkList), QStringList({"Local Bookmarks", "Remote Bookmarks"}));
    EXPECT_EQ(Bookmarks()->Bookmarks()->Count(), 0);
}

TEST_F(BottomTabs, HeadersTakeNoAction)
{
    TTarnwickFTPApp& form = Make();
    form.Engine().Connection().SelectSite("Alpha");
    form.BottomTabs().AddBookmark("/www/docs/", true);
    TScriptedPrompts prompts;
    // Rows 0 and 1 are the two headers; each is tried with double-click and the delete command as
    // well as the disabled actions.
    for (int header : {0, 1}) {
        FocusRow(BookmarkList, header);
        EXPECT_FALSE(Enabled("actViewBookmarkItem"));
        EXPECT_FALSE(Enabled("actViewBookmarkProperties"));
        Fire(BookmarkList->OnDblClick, BookmarkList);
        form.Commands().Execute("actFileDeleteBookmark");
    }
    EXPECT_EQ(prompts.Shown(), 0);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(BookmarkList->Count(), 3);
    // Opening a bookmark stamps its last access, so the empty stamp shows the header rows opened
    // nothing.
    EXPECT_EQ(Bookmarks()->Bookmarks()->GetItem(0)->DateLastAccessed, "");
    FocusRow(BookmarkList, 2);
    EXPECT_TRUE(Enabled("actViewBookmarkItem"));
}

TEST_F(BottomTabs, RemoteBookmarksWithoutAProfileOrASiteNodeSayWhy)
{
    TTarnwickFTPApp& form = Make();
    // No profile named "Gone" exists, so its bookmark, made last and standing at row 3, has no
    // host to reach.
    form.Engine().Connection().SelectSite("Gone");
    form.BottomTabs().AddBookmark("/www/docs/", true);
    form.Engine().Connection().SelectSite("fixture");
    TBookmarkItem* known = form.BottomTabs().AddBookmark("/pub/", true);
    FocusRow(BookmarkList, 3);
    form.Commands().Execute("actViewBookmarkItem");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], "Unable to determine the remote server hostname. Select the Properties \r\n"
                           "popup menu to update this bookmark.");
    // The access stamp is set even though the bookmark could not be opened.
    EXPECT_FALSE(Bookmarks()->Bookmarks()->GetItem(0)->DateLastAccessed.isEmpty());

    // The profile exists, but the site tree is not built before the window is shown.
    FocusRow(BookmarkList, 2);
    form.Commands().Execute("actViewBookmarkItem");
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[1].endsWith(" could not locate the server profile settings for 'fixture'."))
        << Messages[1].toStdString();
    // No step is left waiting for a listing after the failure.
    EXPECT_EQ(form.Engine().Request().AfterListing.Step, TSessionStep::None);
    EXPECT_EQ(form.Engine().Request().AfterListing.Folder, "");
    EXPECT_FALSE(known->DateLastAccessed.isEmpty());
}

TEST_F(BottomTabs, EditingAndDeletingABookmark)
{
    TTarnwickFTPApp& form = Make();
    // With "Beta" added, the host box lists two profiles, the fixture's and Beta.
    UploadProfiles()->Add()->ItemName = "Beta";
    form.Engine().Connection().SelectSite("fixture");
    TBookmarkItem* bookmark = form.BottomTabs().AddBookmark("/www/docs/", true);
    // An old modification stamp makes the later check show that saving the dialog sets it anew.
    bookmark->DateModified = DateStampEncode(EncodeDate(2020, 1, 1));
    FocusRow(BookmarkList, 2);
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& Dialog) {
        auto& f = static_cast<TBookmarkPropertiesFrm&>(Dialog);
        EXPECT_EQ(f.cbHost->count(), 2);
        f.txtComment->setFocus(Qt::TabFocusReason);
        f.txtComment->selectAll();
        QTest::keyClicks(f.txtComment, "Docs");
        f.txtLocation->setFocus(Qt::TabFocusReason);
        f.txtLocation->selectAll();
        QTest::keyClicks(f.txtLocation, "/www/new");
        f.cbHost->setFocus(Qt::TabFocusReason);
        f.cbHost->setCurrentIndex(1);
        f.Button1->click();
    });
    form.Commands().Execute("actViewBookmarkProperties");
    EXPECT_EQ(prompts.Shown(), 1);
    EXPECT_EQ(bookmark->Comment, "Docs");
    // The location typed without a trailing slash is stored with one.
    EXPECT_EQ(bookmark->Folder, "/www/new/");
    EXPECT_EQ(bookmark->Host, "Beta");
    EXPECT_GT(DateStampToDateTime(bookmark->DateModified), EncodeDate(2020, 1, 2));
    EXPECT_EQ(BookmarkList->Item(2)->Caption(), "Docs");
    EXPECT_EQ(BookmarkList->Item(2)->SubItems(), QStringList{"/www/new/"});

    // Deleting asks first; No keeps it.
    prompts.Then(Click("&No")).Then(Click("&Yes"));
    form.Commands().Execute("actFileDeleteBookmark");
    EXPECT_EQ(BookmarkList->Count(), 3);
    form.Commands().Execute("actFileDeleteBookmark");
    EXPECT_EQ(BookmarkList->Count(), 2);
    EXPECT_EQ(Bookmarks()->Bookmarks()->Count(), 0);
}

// Two bookmarks made in one instant get names of their own, so both reach the registry.
TEST_F(BottomTabs, BookmarksMadeInOneInstantAreTwoSubkeys)
{
    MakeForm();
    const QString stamp = DateStampNow();
    // Both bookmarks get the same host and the same stamp, so only the naming can tell them apart.
    TBookmarkItem* first = NewBookmark(*Bookmarks(), "/a/", true, "Alpha", stamp);
    TBookmarkItem* second = NewBookmark(*Bookmarks(), "/b/", true, "Alpha", stamp);
    // The names are compared lowercased, so names that differ only in letter case would count as
    // one.
    EXPECT_NE(first->ItemName.toLower(), second->ItemName.toLower());
    // Closing the window writes the bookmarks; afterwards both are present.
    CloseForm();
    ASSERT_EQ(Bookmarks()->Bookmarks()->Count(), 2);
    QStringList folders;
    for (int i = 0; i < 2; ++i)
        folders += Bookmarks()->Bookmarks()->GetItem(i)->Folder;
    // Sorted because the collection's order is not checked here.
    folders.sort();
    EXPECT_EQ(folders, QStringList({"/a/", "/b/"}));
}

TEST_F(BottomTabs, ARunningSearchIsStoppedBeforeAnotherBeforeTheCacheGoesAndAtClose)
{
    TTarnwickFTPApp& form = Make();
    // Three folders with 20000 lines each give a search that takes a while; "/d/" holds the only
    // three "other" names.
    for (const char* folder : {"/a/", "/b/", "/c/"})
        CacheListing(folder, 20000);
    CacheListing("/d/", 3, "other");

    // The first search is stopped before it reads a folder: its start and finish steps run while
    // the second one begins, so the list says it found nothing, and the second is under way.
    form.BottomTabs().StartSearch("index", true, false);
    form.BottomTabs().StartSearch("other", true, false);
    // The first search's start and finish run while the second begins, so for a moment the list
    // shows the empty result.
    EXPECT_EQ(Captions(Search), QStringList{"Search is complete. There are no results to display."});
    ASSERT_NE(form.BottomTabs().SearchThread(), nullptr);
    EXPECT_FALSE(form.BottomTabs().SearchThread()->Finished());
    ASSERT_TRUE(pumpUntil([&] { return form.BottomTabs().SearchThread()->Finished(); }, 20000));
    // Events are processed once more after the thread finishes, so the results it posted reach the
    // list.
    QCoreApplication::processEvents();
    EXPECT_EQ(Captions(Search), QStringList({"other0", "other1", "other2"}));

    form.BottomTabs().StartSearch("index", true, false);
    // The map is copied before clearing, since clearing empties the engine's list; the copy still
    // names the files to check.
    const std::map<QString, QString> cache = form.Engine().State().GetDirResultList();
    form.Engine().Listing().ClearListingCache();
    // Clearing the cache stops the running search and drops the thread, and each cached file is
    // removed.
    EXPECT_EQ(form.BottomTabs().SearchThread(), nullptr);
    for (const auto& [folder, file] : cache)
        EXPECT_FALSE(QFile::exists(file)) << folder.toStdString();

    for (const char* folder : {"/a/", "/b/"})
        CacheListing(folder, 20000);
    form.BottomTabs().StartSearch("index", true, false);
    // A search over the new 20000-line folders is still running when the window closes.
    CloseForm();
}

} // namespace
