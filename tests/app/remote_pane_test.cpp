// The remote pane offline: the folder combo, the list's logo, listing display, hints and summary,
// files dropped without a session, and the question before a deletion.
#include "main_form_fixture.h"

#include "app/remote_pane/remote_drags.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/status_bar_main.h"
#include "session/session_engine.h"
#include "shell/image_combo.h"
#include "support/pump.h"
#include "support/scripted_prompts.h"
#include "support/test_engine.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QProgressBar>
#include <QTest>
#include <QToolTip>

TEST(RemoteDeletePrompt, NamesOneEntryCountsSeveralAndWarnsOfFolders)
{
    // Builds queue entries whose second field is true exactly when the path ends in '/', so
    // "/pub/docs/" is entered as a folder and the ".txt" paths as files.
    const auto files = [](std::initializer_list<const char*> Paths) {
        std::vector<TQueueEntry> queue;
        for (const char* path : Paths)
            queue.push_back({QString::fromUtf8(path), QString::fromUtf8(path).endsWith('/')});
        return queue;
    };
    // With one entry, the prompt names it by its last path part, 'a.txt', not by the whole
    // "/pub/a.txt".
    TDeletePrompt one = RemoteDeletePrompt(files({"/pub/a.txt"}));
    EXPECT_EQ(one.Text, "Are you sure you want to permanently delete 'a.txt'?");
    EXPECT_EQ(one.Caption, "Confirm File/Folder Delete");
    // With three entries, the text gives their count instead of a name, and the caption switches
    // to the multiple form.
    TDeletePrompt three = RemoteDeletePrompt(files({"/pub/a.txt", "/pub/b.txt", "/pub/c.txt"}));
    EXPECT_EQ(three.Text, "Are you sure you want to permanently delete these 3 items from the server?");
    EXPECT_EQ(three.Caption, "Confirm Multiple File/Folder Delete");
    // A single folder gets the folder warning in place of its name, but the caption stays the
    // single-entry one.
    TDeletePrompt folder = RemoteDeletePrompt(files({"/pub/docs/"}));
    EXPECT_EQ(folder.Text, "** Warning ** You have folders selected. All the contents will be permanently deleted from "
                           "the server. Would you like to continue?");
    EXPECT_EQ(folder.Caption, "Confirm File/Folder Delete");
}

TEST_F(TMainFormTest, RemoteFolderComboSpellsThePathAndGoesUp)
{
    TTarnwickFTPApp& form = MakeForm();
    // The root path gives exactly one combo item, drawn with the open-folder image, and reading
    // the combo back gives "/" again.
    form.RemotePane().SetRemoteFolderCombo("/");
    ASSERT_EQ(form.RemotePane().cbRemoteFolders()->count(), 1);
    EXPECT_EQ(form.RemotePane().cbRemoteFolders()->GetComboItem(0)->ImageIndex(), form.RemotePane().SystemFolderOpen);
    EXPECT_EQ(form.RemotePane().GetRemoteComboPath(), "/");

    // "/home/web/" splits into three items (root, "home", "web") indented 0, 1 and 2. Only the
    // last item, the current one, gets the open-folder image, and it is the combo's current index.
    form.RemotePane().SetRemoteFolderCombo("/home/web/");
    ASSERT_EQ(form.RemotePane().cbRemoteFolders()->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form.RemotePane().cbRemoteFolders()->GetComboItem(i)->Indent, i);
        EXPECT_EQ(form.RemotePane().cbRemoteFolders()->GetComboItem(i)->ImageIndex(),
                  i == 2 ? form.RemotePane().SystemFolderOpen : form.RemotePane().SystemFolderClosed);
    }
    EXPECT_EQ(form.RemotePane().cbRemoteFolders()->GetComboItem(1)->Caption(), "home");
    EXPECT_EQ(form.RemotePane().cbRemoteFolders()->currentIndex(), 2);
    EXPECT_EQ(form.RemotePane().GetRemoteComboPath(), "/home/web/");
}

TEST_F(TMainFormTest, EmptyRemoteListShowsTheLogoUntilAListingComes)
{
    TTarnwickFTPApp& form = MakeForm();
    form.resize(900, 640);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidget* viewport = form.RemotePane().lvRemote()->View()->viewport();
    const QImage& logo = form.RemotePane().lvRemote()->Logo();
    const QImage shot = viewport->grab().toImage();
    // The logo's middle is where the list's middle is (8 pixels lower in report style).
    const QPoint middle(viewport->width() / 2, viewport->height() / 2 + 8);
    // The logo is converted to the screenshot's pixel format so that the two pixel values can be
    // compared directly. The sample is taken 20 pixels above the middle of each.
    EXPECT_EQ(shot.pixel(middle - QPoint(0, 20)), logo.convertToFormat(shot.format()).pixel(logo.width() / 2, logo.height() / 2 - 20));

    // While a listing is awaited, the search animation is visible and the list holds one row
    // carrying RetrievingText.
    form.RemotePane().ShowRetrievingListing();
    EXPECT_TRUE(form.RemotePane().aviSearch()->isVisible());
    ASSERT_EQ(form.RemotePane().lvRemote()->Count(), 1);
    EXPECT_EQ(form.RemotePane().lvRemote()->View()->model()->index(0, 0).data().toString(), TRemoteListView::RetrievingText);
    // Two listing lines fill the engine's model and RemoteListChanged hides the animation. The
    // list then reaches 3 rows: the two entries plus a ".." row at index 0, which the status bar's
    // "2 object(s)" does not count.
    TTestEngine::RemoteListOf(form.Engine()).FillRemoteList({"drwxr-xr-x 2 u g 4096 Jan 01 2024 docs",
                                            "-rw-r--r-- 1 u g 10 Jan 01 2024 a.txt"},
                                           false);
    form.RemotePane().RemoteListChanged();
    EXPECT_FALSE(form.RemotePane().aviSearch()->isVisible());
    // The list shows the new rows by the next frame.
    ASSERT_TRUE(pumpUntil([&] { return form.RemotePane().lvRemote()->Count() == 3; }));
    EXPECT_EQ(form.RemotePane().lvRemote()->ViewStyle(), vsReport);
    EXPECT_EQ(form.StatusBarMain->PanelText(2).left(12), "2 object(s) ");

    // The hints: ".." names the way up, a file its type and size.
    const auto hintAt = [&](int Row) {
        // The hint is requested the way Qt does it: a ToolTip help event is sent to the viewport
        // at the centre of the row's rectangle, with the matching global position, and then the
        // tooltip's text is read.
        QWidget* viewport = form.RemotePane().lvRemote()->View()->viewport();
        const QRect rect = form.RemotePane().lvRemote()->View()->visualRect(form.RemotePane().lvRemote()->View()->model()->index(Row, 0));
        QHelpEvent help(QEvent::ToolTip, rect.center(), viewport->mapToGlobal(rect.center()));
        QApplication::sendEvent(viewport, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(hintAt(0), "Up One Level");
    // Row 2 is a.txt. Its hint joins the model's type name and the byte size with "\r\n".
    EXPECT_EQ(hintAt(2), " Type: " + form.Engine().RemoteList().Row(2).TypeName() + "  \r\n Size: 10 bytes");
}

// The list shows a changed model by the next frame; a row the user chose in between, which the
// list read from the changed model all along, stays chosen when the list is shown again.
TEST_F(TMainFormTest, ARowChosenBeforeTheListIsShownAgainStaysChosen)
{
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // This is the same model the list view reads, so a change made here is seen by the view before
    // it is redrawn.
    TRemoteListModel& model = TTestEngine::RemoteListOf(form.Engine());
    model.FillRemoteList({"-rw-r--r-- 1 u g 10 Jan 01 2024 a.txt", "-rw-r--r-- 1 u g 10 Jan 01 2024 b.txt"}, false);
    form.RemotePane().RemoteListChanged();
    TRemoteListView& list = *form.RemotePane().lvRemote();
    ASSERT_TRUE(pumpUntil([&] { return list.Count() == 3; }));

    // The rename and RemoteListChanged only schedule a redraw. The row chosen on the next lines is
    // chosen before that redraw happens.
    model.RenameCaption("a.txt", "c.txt");
    form.RemotePane().RemoteListChanged();
    TListItem* chosen = list.Item(2);
    list.ClearSelection();
    chosen->SetSelected(true);
    list.SetItemFocused(chosen);
    // The caption is taken after the rename, so the check below confirms the row keeps the renamed
    // model's caption.
    const QString caption = model.Row(2).Caption();
    // Waiting lets the scheduled redraw run, and that redraw must not drop the selection or the
    // focus.
    QTest::qWait(100);
    ASSERT_EQ(list.Count(), 3);
    ASSERT_TRUE(list.ItemFocused());
    EXPECT_EQ(list.ItemFocused()->Index(), 2);
    EXPECT_TRUE(list.Item(2)->Selected());
    EXPECT_EQ(list.SelectedItems().size(), 1u);
    EXPECT_TRUE(model.IsSelected(2));
    EXPECT_EQ(model.Row(2).Caption(), caption);
}

TEST_F(TMainFormTest, FilesDroppedWithoutASessionOpenTheConnectDialog)
{
    TTarnwickFTPApp& form = MakeForm();
    TScriptedPrompts prompts;
    QString title;
    // The scripted prompt records the title of the next dialog and rejects it, so the drop returns
    // instead of waiting on a modal dialog.
    prompts.Then([&](QDialog& Dialog) {
        title = Dialog.windowTitle();
        Dialog.reject();
    });
    // A local path is dropped while no session is open.
    form.RemotePane().Drags().DropFileTargetDrop({Tree.Path()});
    EXPECT_EQ(title, "Connect to Server");
}
