// The main window's tool bars with their pictures and own action lists, its menus, and the
// folder-result boxes over the pane combos.
#include "main_form_fixture.h"

#include "app/app_images.h"
#include "app/dir_result_box.h"
#include "app/editor_area/editor_area.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/remote_pane/transfer_mode_button.h"
#include "app/toolbars/tool_bar.h"
#include "app/toolbars/toolbar_layout.h"
#include "app/toolbars/toolbars_view_menu.h"
#include "editor/syntax_memo.h"
#include "platform/graphics/image_list.h"
#include "platform/menus/action_list.h"
#include "shell/image_combo.h"
#include "shell/shell_combo.h"
#include "shell/shell_list.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// True when Image has a pixel that is not fully transparent.
bool Drawn(const QImage& Image)
{
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (qAlpha(Image.pixel(x, y)) > 0)
                return true;
    return false;
}

// Every action of Menu and of its submenus.
QList<QAction*> AllActions(const QMenu* Menu)
{
    QList<QAction*> all;
    for (QAction* action : Menu->actions()) {
        all += action;
        if (action->menu())
            all += AllActions(action->menu());
    }
    return all;
}

// Shows Form at a size that lays out all its parts; true once it is the active window.
bool ShowActive(TTarnwickFTPApp& Form)
{
    Form.resize(900, 640);
    Form.show();
    Form.activateWindow();
    return QTest::qWaitForWindowActive(&Form);
}

QStringList Names(const QList<QAction*>& Actions)
{
    QStringList names;
    for (const QAction* action : Actions)
        if (!action->isSeparator())
            names += action->menu() ? action->menu()->objectName() : action->objectName();
    return names;
}

} // namespace

TEST_F(TMainFormTest, EachToolBarOffersItsOwnActionsWithTheirPictures)
{
    TTarnwickFTPApp& form = MakeForm();
    const struct {
        TToolBar* Bar;
        const char* Prefix;
        int ImageSize;
    } bars[] = {{form.tbMain, "actToolbar", 32}, {form.LocalPane().tbMyComputer(), "actToolbarMy", 16}, {form.RemotePane().tbRemote(), "actToolbarRemote", 16}};
    for (const auto& bar : bars) {
        ASSERT_NE(bar.Bar->ActionList, &form.Commands().Main());
        ASSERT_EQ(bar.Bar->Images->Width(), bar.ImageSize);
        for (const TAction* action : bar.Bar->ActionList->Actions()) {
            const QString name = action->objectName();
            // The main tool bar's names keep the spellings of stored layouts.
            const bool mainName = name.startsWith("actToolbar") || name.startsWith("actToolBar") ||
                                  name.startsWith("actToobar");
            if (bar.Bar == form.tbMain)
                EXPECT_TRUE(mainName && !name.startsWith("actToolbarMy") && !name.startsWith("actToolbarRemote"))
                    << name.toStdString();
            else
                EXPECT_TRUE(name.startsWith(QLatin1String(bar.Prefix))) << name.toStdString();
            // Every button but a separator shows a picture of its tool bar's size.
            if (action->Tag != SeparatorActionTag) {
                EXPECT_TRUE(Drawn(bar.Bar->Images->GetImage(action->ImageIndex))) << name.toStdString();
            }
        }
    }
    // The menus' actions are in the window's own list, with their small pictures.
    EXPECT_EQ(form.Commands().ListOf("actFtpConnect"), &form.Commands().Main());
    EXPECT_FALSE(form.Commands().Action("actFtpConnect")->icon().isNull());
    // The binary type shares its number with the log's notice picture, but not its list.
    AppSettings()->TransferMode = 1;
    form.RemotePane().TransferMode().ShowTransferMode();
    EXPECT_EQ(form.Commands().Action("actToolbarTypeSet")->ImageIndex, AppImage::TypeBinary);
    EXPECT_NE(form.ImageListToolbar->GetImage(AppImage::TypeBinary).scaled(16, 16),
              form.ImageListSm->GetImage(AppImage::LogNotice));
}

TEST_F(TMainFormTest, ToolButtonsShowPicturesAndKeepTheirWidthWithCaptions)
{
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    for (TToolButton* button : form.tbMain->Buttons())
        if (button->Style() != tbsSeparator) {
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_EQ(button->iconSize(), QSize(32, 32));
            EXPECT_EQ(button->width(), MainButtonHeight);
        }
    form.tbMain->SetShowCaptions(true);
    ApplyButtonSize(*form.tbMain);
    int total = 0;
    for (TToolButton* button : form.tbMain->Buttons()) {
        if (!button->Shown())
            continue;
        total += button->width();
        if (button->Style() == tbsSeparator)
            continue;
        // The caption goes under the picture; the button is as wide as the caption needs.
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(button->height(), CaptionButtonHeight);
        const int caption = button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_GE(button->width(), std::max(MainButtonHeight, caption));
        EXPECT_LT(button->width(), std::max(MainButtonHeight, caption) + 30) << button->text().toStdString();
    }
    // The whole default bar with its captions fits a screen 1024 pixels wide.
    EXPECT_LT(total, 1000);
}

TEST_F(TMainFormTest, MenusHoldTheCommandsAndTheListsOpenTheirPaneMenus)
{
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    QStringList menus;
    for (QAction* menu : form.menuBar()->actions())
        menus += menu->menu()->objectName();
    EXPECT_EQ(menus, (QStringList{"File1", "mnuEdit", "View1", "Commands1", "Settings1", "Help1"}));
    const QStringList commands = Names(form.menuBar()->actions()[3]->menu()->actions());
    for (const char* name : {"actFtpConnect", "popToolbarServers", "actFtpQuit", "actFtpCwd", "actFtpDele", "actFtpGet",
                             "actFtpPut", "actFtpQuote"})
        EXPECT_TRUE(commands.contains(name)) << name;
    EXPECT_TRUE(Names(form.RemotePane().popRemote()->actions()).contains("actToolbarRemoteDel"));
    EXPECT_TRUE(Names(form.LocalPane().popMyComputer()->actions()).contains("actToolbarMyDel"));
    // Checkable items show their check mark, which a menu would replace by the item's icon.
    QList<QAction*> all = AllActions(form.RemotePane().popRemote()) + AllActions(form.LocalPane().popMyComputer());
    for (QAction* menu : form.menuBar()->actions())
        all += AllActions(menu->menu());
    for (const QAction* action : all)
        EXPECT_FALSE(action->isCheckable() && !action->icon().isNull() && action->isIconVisibleInMenu())
            << action->objectName().toStdString();
    EXPECT_TRUE(form.Commands().Action("actViewLog")->isCheckable());

    const struct {
        TListView* List;
        QMenu* Menu;
    } panes[] = {{form.RemotePane().lvRemote(), form.RemotePane().popRemote()}, {form.LocalPane().lvMyComputer(), form.LocalPane().popMyComputer()}};
    for (const auto& pane : panes) {
        QWidget* viewport = pane.List->View()->viewport();
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &click);
        EXPECT_TRUE(pane.Menu->isVisible()) << pane.Menu->objectName().toStdString();
        pane.Menu->close();
    }
}

TEST_F(TMainFormTest, FolderBoxesLieInsideTheCombosAndDropThemDown)
{
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const struct {
        QLineEdit* Box;
        TCustomComboBox* Combo;
        QString Text;
    } boxes[] = {{form.LocalPane().DirResultBox().Box(), form.LocalPane().cbMyComputer(), form.LocalPane().CurrentFolder()},
                 {form.RemotePane().DirResultBox().Box(), form.RemotePane().cbRemoteFolders(), QString()}};
    const int image = form.ImageListSm->Width();
    for (const auto& box : boxes) {
        const QRect combo = box.Combo->geometry();
        EXPECT_EQ(box.Box->geometry(), QRect(combo.left() + image + 7, combo.top() + 3,
                                             box.Combo->contentsRect().width() - 3 * image, combo.height() - 6));
        EXPECT_TRUE(box.Box->isVisible());
        EXPECT_EQ(box.Box->text(), box.Text);
    }
    // A window made narrower moves the boxes with their combos.
    form.resize(form.width() - 120, form.height());
    QTRY_COMPARE(form.LocalPane().DirResultBox().Box()->width(), form.LocalPane().cbMyComputer()->contentsRect().width() - 3 * image);

    // A click on the local box drops its combo down; closing it up shows the box again.
    QTest::mouseClick(form.LocalPane().DirResultBox().Box(), Qt::LeftButton);
    EXPECT_FALSE(form.LocalPane().DirResultBox().Box()->isVisible());
    form.LocalPane().cbMyComputer()->hidePopup();
    QTRY_VERIFY(form.LocalPane().DirResultBox().Box()->isVisible());
    EXPECT_EQ(form.LocalPane().DirResultBox().Box()->text(), form.LocalPane().CurrentFolder());
}

TEST_F(TMainFormTest, TheMenuBarReachesEveryEditorCommandAndTheEditMenuFollowsTheEditor)
{
    TTarnwickFTPApp& form = MakeForm();
    ASSERT_TRUE(ShowActive(form));
    QList<QAction*> reachable;
    for (QAction* menu : form.menuBar()->actions())
        reachable += AllActions(menu->menu());
    // The editor's commands (the Div button only drops down its alignments, which the menu holds).
    for (TAction* action : form.Commands().Main().Actions()) {
        const QString name = action->objectName();
        if ((name.startsWith("actEdit") || name.startsWith("actFileSave")) && name != "actEditDiv") {
            EXPECT_TRUE(reachable.contains(action)) << name.toStdString();
        }
    }
    TEditorArea& area = form.EditorArea();
    const QStringList edit = Names(area.mnuEdit()->actions());
    for (const char* name : {"actEditUndo", "actEditRedo", "actEditCut", "actEditCopy", "actEditPaste", "actFileSelectAll",
                             "ToggleBookmark1", "GotoBookmark1", "mniEditHighlighter", "EditorOptions1", "actCodeTemplate"})
        EXPECT_TRUE(edit.contains(name)) << name;
    EXPECT_EQ(form.Commands().Action("actEditPaste")->text().toStdString(), "&Paste");
    EXPECT_EQ(form.Commands().Action("actFtpPreviewImage")->text().toStdString(), "Pre&view Image");

    // Enabled while the editor has the focus on the first page of the bottom area: opening a
    // document gives it the focus.
    Tree.File("page.txt", "one\ntwo\nthree\n");
    form.ShowEditTab();
    form.RemotePane().lvRemote()->View()->setFocus();
    ASSERT_TRUE(area.Documents().OpenDocument(Tree.Path("page.txt"), QString()));
    form.Commands().UpdateActions();
    EXPECT_TRUE(area.mnuEdit()->isEnabled());
    form.RemotePane().lvRemote()->View()->setFocus();
    form.Commands().UpdateActions();
    EXPECT_FALSE(area.mnuEdit()->isEnabled());

    // Copy and cut want a selection, paste text on the clipboard.
    area.SynMemo()->setFocus();
    QApplication::clipboard()->setText("clip");
    form.Commands().UpdateActions();
    EXPECT_FALSE(form.Commands().Action("actEditCopy")->isEnabled());
    EXPECT_TRUE(form.Commands().Action("actEditPaste")->isEnabled());
    area.SynMemo()->SelectAll();
    QApplication::clipboard()->clear();
    form.Commands().UpdateActions();
    EXPECT_TRUE(form.Commands().Action("actEditCut")->isEnabled());
    EXPECT_FALSE(form.Commands().Action("actEditPaste")->isEnabled());

    // "Bookmark &2" of Toggle sets bookmark 2 at the caret; of Goto it brings the caret back.
    area.SynMemo()->SetSelStart(4);
    form.findChild<QAction*>("Bookmark22")->trigger();
    int line = 0, column = 0;
    ASSERT_TRUE(area.SynMemo()->GetBookmarkPos(2, line, column));
    EXPECT_EQ(line, 2);
    EXPECT_FALSE(area.SynMemo()->GetBookmarkPos(3, line, column));
    area.SynMemo()->SetSelStart(0);
    form.findChild<QAction*>("Bookmark21")->trigger();
    EXPECT_EQ(area.SynMemo()->GetSelStart(), 4);
}

// A menu opened with its access key just after the focus left the editor, before the Edit menu
// was brought up to date, opens and stays open; once it is closed the Edit menu follows the focus.
TEST_F(TMainFormTest, AMenuOpenedWithItsKeyJustAfterTheFocusLeftTheEditorStaysOpen)
{
    TTarnwickFTPApp& form = MakeForm();
    ASSERT_TRUE(ShowActive(form));
    Tree.File("page.txt", "one\n");
    form.ShowEditTab();
    ASSERT_TRUE(form.EditorArea().Documents().OpenDocument(Tree.Path("page.txt"), QString()));
    form.Commands().UpdateActions();
    ASSERT_TRUE(form.EditorArea().mnuEdit()->isEnabled());

    // Alt+C comes before an update pass has seen the focus leave the editor.
    QWidget* list = form.LocalPane().lvMyComputer()->View();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "Commands1");
    EXPECT_TRUE(form.menuBar()->hasFocus());

    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::keyClick(form.menuBar(), Qt::Key_Escape);
    ASSERT_TRUE(list->hasFocus());
    form.Commands().UpdateActions();
    EXPECT_FALSE(form.EditorArea().mnuEdit()->isEnabled());
}

TEST_F(TMainFormTest, TheToolbarsMenuShowsAndHidesEachToolBar)
{
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto item = [&form](const char* Name) { return form.ToolbarsViewMenu->Toolbars1->findChild<QAction*>(Name); };
    form.tbMain->SetToolbarVisible(false);
    Q_EMIT form.ToolbarsViewMenu->Toolbars1->aboutToShow();
    EXPECT_FALSE(item("MainToolbar1")->isChecked());
    EXPECT_TRUE(item("MyComputer1")->isChecked());
    EXPECT_TRUE(item("MySite1")->isChecked());

    // Hiding the remote pane's tool bar moves its folder box up with the combo.
    const int comboTop = form.RemotePane().cbRemoteFolders()->y();
    item("MySite1")->trigger();
    EXPECT_FALSE(form.RemotePane().tbRemote()->Container()->isVisible());
    EXPECT_FALSE(form.RemotePane().tbRemote()->ToolbarVisible());
    QTRY_VERIFY(form.RemotePane().cbRemoteFolders()->y() < comboTop);
    EXPECT_EQ(form.RemotePane().DirResultBox().Box()->y(), form.RemotePane().cbRemoteFolders()->y() + 3);
    item("MainToolbar1")->trigger();
    EXPECT_TRUE(form.tbMain->Container()->isVisible());
    Q_EMIT form.ToolbarsViewMenu->Toolbars1->aboutToShow();
    EXPECT_TRUE(item("MainToolbar1")->isChecked());
    EXPECT_FALSE(item("MySite1")->isChecked());
}

// Each access key stands once in a menu (the menu bar, each of its menus and submenus, and the
// window's context menus), so that it chooses an item at once; the editor's commands show their keys.
TEST_F(TMainFormTest, EachAccessKeyStandsOnceInAMenuAndTheEditCommandsShowTheirKeys)
{
    TTarnwickFTPApp& form = MakeForm();
    const auto accessKey = [](const QString& Text) {
        for (qsizetype at = Text.indexOf('&'); at >= 0 && at + 1 < Text.size(); at = Text.indexOf('&', at + 2))
            if (Text[at + 1] != '&')
                return Text[at + 1].toUpper();
        return QChar();
    };
    const auto duplicates = [&](const QList<QAction*>& Actions) {
        QHash<QChar, QStringList> byKey;
        for (const QAction* action : Actions)
            if (!action->isSeparator() && action->isVisible() && !accessKey(action->text()).isNull())
                byKey[accessKey(action->text())] += action->text();
        QStringList twice;
        for (auto each = byKey.begin(); each != byKey.end(); ++each)
            if (each.value().size() > 1)
                twice += each.value().join(" / ");
        return twice;
    };
    QList<QMenu*> menus = form.findChildren<QMenu*>();
    EXPECT_EQ(duplicates(form.menuBar()->actions()), QStringList());
    for (const QMenu* menu : menus)
        EXPECT_EQ(duplicates(menu->actions()), QStringList()) << menu->objectName().toStdString() << " "
                                                              << menu->title().toStdString();

    QMenu* edit = form.EditorArea().mnuEdit();
    Q_EMIT edit->aboutToShow();
    const struct {
        const char* Name;
        const char* Text;
    } keys[] = {{"actEditUndo", "&Undo\tCtrl+Z"},
                {"actEditRedo", "&Redo\tShift+Ctrl+Z"},
                {"actEditCut", "Cu&t\tCtrl+X"},
                {"actEditCopy", "&Copy\tCtrl+C"},
                {"actEditPaste", "&Paste\tCtrl+V"}};
    for (const auto& key : keys)
        EXPECT_EQ(form.Commands().Action(key.Name)->text(), key.Text);
}
