// The folder-browse dialogs answered by scripted prompts: their guards, sizes, titles and options,
// the form's buttons and layout, the form as the program's folder picker, and the system folder
// picker steered while it runs.
#include "dialogs/folder_browse_dlg.h"
#include "dialogs/folder_browse_form.h"
#include "dialogs/pt_frame.h"
#include "dialogs/sys_folder_dlg.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"
#include "platform/widgets/folder_picker.h"

#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/temp_tree.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The message of what Run raises; empty when it raises nothing.
template <class F> QString Raised(F Run)
{
    // Only Exception and its subclasses are caught; any other exception passes on to the test
    // framework. A Run that returns normally gives an empty string, so comparing the result with a
    // message also checks that something was raised.
    try {
        Run();
    } catch (const Exception& E) {
        return E.Message;
    }
    return {};
}

// A dynamic_cast to a reference throws std::bad_cast when the dialog shown is some other dialog,
// so a prompt arriving out of order fails the test instead of being used as the browse form.
TPTFrmFolderBrowseDlg& FormOf(QDialog& Dialog)
{
    return dynamic_cast<TPTFrmFolderBrowseDlg&>(Dialog);
}

} // namespace

TEST(FolderBrowseDlg, RunsOnceAtATimeKeepsItsSizeAndTitleAndReturnsTheSelection)
{
    TTempTree tree;
    tree.Folder("base/one/two");
    TPTFolderBrowseDlg dlg;
    // The base folder bounds the tree and the selected path seeds it; the form's tree must show
    // that selection when it first appears.
    dlg.BaseFolder()->SetPath(tree.Path("base"));
    dlg.SetSelectedPath(tree.Path("base/one"));
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        TPTFrmFolderBrowseDlg& form = FormOf(Dialog);
        EXPECT_EQ(form.size(), QSize(358, 313));
        EXPECT_EQ(form.windowTitle(), "Browse for Folder");
        EXPECT_EQ(form.PTShellTree1->GetSelectedPath(), tree.Path("base/one"));
        // Execute is called again from inside the step, while the first run is still modal; it
        // must raise rather than open a second form.
        EXPECT_EQ(Raised([&] { dlg.Execute(); }), "TPTFolderBrowseDlg already executing");
        // The size the form has when OK is clicked is the one the dialog keeps in FormWidth and
        // FormHeight after the run.
        form.resize(500, 420);
        form.PTShellTree1->SetFolderPath(tree.Path("base/one/two"));
        ButtonOf(Dialog, "OK")->click();
    });
    // OK makes Execute return true, and the folder chosen in the tree replaces the path set before
    // the run.
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.GetSelectedPath(), tree.Path("base/one/two"));
    EXPECT_EQ(QSize(dlg.FormWidth, dlg.FormHeight), QSize(500, 420));

    // The size left is the next run's; a title of its own; Cancel keeps the selection.
    dlg.Title = "Pick one";
    prompts.Then([&](QDialog& Dialog) {
        EXPECT_EQ(Dialog.size(), QSize(500, 420));
        EXPECT_EQ(Dialog.windowTitle(), "Pick one");
        FormOf(Dialog).PTShellTree1->SetFolderPath(tree.Path("base"));
        ButtonOf(Dialog, "Cancel")->click();
    });
    // Cancel makes Execute return false, and the selection from the first run survives the folder
    // picked in the tree.
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.GetSelectedPath(), tree.Path("base/one/two"));

    // The form data as a stream.
    TMemoryStream stream;
    // The written bytes are compared exactly. Reading them into a fresh dialog must give back the
    // 500 by 420 size, so writing and reading agree on the layout.
    WriteDialogFormData(stream, dlg);
    EXPECT_EQ(QByteArray(static_cast<const char*>(stream.Memory()), int(stream.Size())),
              QByteArray::fromHex("f4010000a401000000"));
    TPTFolderBrowseDlg other;
    // Writing leaves the position after the last byte, so the stream is rewound to make the read
    // start at the first byte.
    stream.SetPosition(0);
    ReadDialogFormData(stream, other);
    EXPECT_EQ(QSize(other.FormWidth, other.FormHeight), QSize(500, 420));
}

TEST(FolderBrowseDlg, OptionsSwitchTheTreeAndTheButtons)
{
    // keep holds the tree options that no dialog option touches. Each call also passes OleDrag and
    // ShowHidden, and the result shows they are replaced from the dialog options: with no options
    // only keep remains, and with DefaultOptions ShowHidden comes back with ContextMenus while
    // OleDrag stays off.
    const TPTShellTreeOptions keep = ptstoAutoFill | ptstoDynamicRefresh;
    const struct {
        TPTFolderBrowseDlgOptions options;
        TPTShellTreeOptions tree;
    } cases[] = {
        {TPTCustomFolderBrowseDlg::DefaultOptions, keep | ptstoContextMenus | ptstoShowHidden},
        {ptfbOleDrag | ptfbOleDrop, keep | ptstoOleDrag | ptstoOleDrop},
        {ptfbIncludeNonFolders | ptfbVirtualFolders, keep | ptstoIncludeNonFolders | ptstoVirtualFolders},
        {{}, keep},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderBrowseTreeOptions(c.options, keep | ptstoOleDrag | ptstoShowHidden), c.tree);

    // The buttons: the top node of the file system may take a new folder but not go; Computer
    // neither; a folder below both.
    TTempTree tree;
    tree.Folder("base/sub");
    TPTFolderBrowseDlg dlg;
    // CreateDeleteButtons shows the create and delete controls, and ReadOnly is passed on to the
    // tree.
    dlg.Options = TPTCustomFolderBrowseDlg::DefaultOptions | ptfbCreateDeleteButtons | ptfbReadOnly;
    dlg.BaseFolder()->SetPath(tree.Path("base"));
    dlg.StatusText = "Pick a folder";
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        TPTFrmFolderBrowseDlg& form = FormOf(Dialog);
        // The status line is a frameless frame control showing the text at its left.
        EXPECT_EQ(form.StatusTxt->Caption(), "Pick a folder");
        EXPECT_EQ(form.StatusTxt->FrameStyle(), ptfsNone);
        EXPECT_EQ(form.StatusTxt->Alignment(), taLeftJustify);
        EXPECT_TRUE(form.CreateBtn->isVisible());
        EXPECT_TRUE(form.CreateNewFolderBtn->isVisible());
        EXPECT_TRUE(form.PTShellTree1->ReadOnly());
        EXPECT_TRUE(form.CreateBtn->isEnabled());
        EXPECT_FALSE(form.DeleteBtn->isEnabled());
        // Moving the selection to a folder below the base enables both delete controls.
        form.PTShellTree1->SetFolderPath(tree.Path("base/sub"));
        EXPECT_TRUE(form.DeleteBtn->isEnabled());
        EXPECT_TRUE(form.DeleteFolderBtn->isEnabled());
        ButtonOf(Dialog, "Cancel")->click();
    });
    dlg.Execute();

    // A second dialog with no options, started on the drives special folder, whose tree node is
    // named Computer.
    TPTFolderBrowseDlg desktop;
    desktop.Options = {};
    desktop.SelectedFolder()->SetSpecialFolder(csidlDrives);
    prompts.Then([&](QDialog& Dialog) {
        TPTFrmFolderBrowseDlg& form = FormOf(Dialog);
        EXPECT_FALSE(form.CreateBtn->isVisible());
        EXPECT_FALSE(form.CreateNewFolderBtn->isVisible());
        EXPECT_EQ(form.PTShellTree1->Selected()->Text(), "Computer");
        EXPECT_FALSE(form.CreateBtn->isEnabled());
        EXPECT_FALSE(form.DeleteBtn->isEnabled());
        ButtonOf(Dialog, "Cancel")->click();
    });
    desktop.Execute();
}

TEST(FolderBrowseDlg, TheLayoutFollowsTheSize)
{
    // Case one: at 358 by 313, without create or delete, OK and Cancel sit right-aligned, with
    // Cancel ending 16 px from the right edge (267 + 75 = 342). The delete icon takes the top
    // right, and the status line stops short of it. Case two: at 500 by 400, with create and
    // delete, the buttons run from the left at 12, 91 and 170, 75 px wide with 4 px between them.
    // In both cases the buttons' top is 33 px above the bottom, and the tree ends 16 px above the
    // buttons (367 - 38 - 16 = 313). An empty QRect means that layout has no place for the
    // control.
    const struct {
        QSize client;
        bool createDelete, icons;
        QRect status, tree, ok, cancel, create, deleteIcon;
    } cases[] = {
        {{358, 313}, false, true, {12, 8, 276, 22}, {12, 38, 334, 226}, {188, 280, 75, 25}, {267, 280, 75, 25},
         {}, {319, 8, 23, 22}},
        {{500, 400}, true, false, {12, 8, 476, 22}, {12, 38, 476, 313}, {12, 367, 75, 25}, {91, 367, 75, 25},
         {170, 367, 75, 25}, {}},
    };
    for (const auto& c : cases) {
        // The icons flag is passed for both of the last two parameters, so these cases only cover
        // the two set together.
        const TFolderBrowseLayout layout = FolderBrowseLayout(c.client, c.createDelete, c.icons, c.icons);
        EXPECT_EQ(layout.Status, c.status);
        EXPECT_EQ(layout.Tree, c.tree);
        EXPECT_EQ(layout.Ok, c.ok);
        EXPECT_EQ(layout.Cancel, c.cancel);
        EXPECT_EQ(layout.Create, c.create);
        EXPECT_EQ(layout.DeleteIcon, c.deleteIcon);
        // The size grip is always the 13 by 13 square in the bottom-right corner of the client
        // area.
        EXPECT_EQ(layout.Grip, QRect(c.client.width() - 13, c.client.height() - 13, 13, 13));
    }
}

TEST(FolderBrowseDlg, CreateMakesANewFolderAndDeleteTrashesOne)
{
    TTempTree tree;
    tree.Folder("base/old");
    // Pointing the data home into the temp tree makes the trashed folder land under
    // data/Trash/files, where the last check looks for it.
    TDataHomeScope dataHome(tree.Path("data"));
    TPTFolderBrowseDlg dlg;
    dlg.BaseFolder()->SetPath(tree.Path("base"));
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        TPTFrmFolderBrowseDlg& form = FormOf(Dialog);
        // The new folder is created on disk at once, named New Folder, and the tree is left
        // editing its label.
        form.CreateNewFolderBtn->click();
        EXPECT_TRUE(tree.Exists("base/New Folder"));
        EXPECT_TRUE(form.PTShellTree1->IsEditing());
        form.PTShellTree1->SetFolderPath(tree.Path("base/old"));
        // The confirmation this raises comes while the step is still inside the click; the next
        // queued step answers it with &Yes.
        form.DeleteFolderBtn->click();
        ButtonOf(Dialog, "Cancel")->click();
    });
    prompts.Then(Click("&Yes"));
    dlg.Execute();
    EXPECT_FALSE(tree.Exists("base/old"));
    EXPECT_TRUE(tree.Exists("data/Trash/files/old"));
}

// The program's folder picker is the folder-browse form with its Create Folder and Delete buttons:
// it starts in the folder given and chooses only places with a path.
TEST(FolderPicker, PickFolderRunsTheBrowseForm)
{
    TTempTree tree;
    tree.Folder("base/one");
    // folder is both input and output: it sets the folder the picker starts in, and it is
    // overwritten only when OK is clicked.
    QString folder = tree.Path("base");
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        TPTFrmFolderBrowseDlg& form = FormOf(Dialog);
        EXPECT_EQ(form.windowTitle(), "Bookmark Location");
        EXPECT_TRUE(form.CreateNewFolderBtn->isVisible());
        EXPECT_TRUE(form.DeleteFolderBtn->isVisible());
        EXPECT_EQ(form.PTShellTree1->GetSelectedPath(), tree.Path("base"));
        EXPECT_TRUE(form.OkBtn->isEnabled());
        // The Computer node has no path, so OK is disabled until a folder with a path is selected.
        form.PTShellTree1->Folder()->SetSpecialFolder(csidlDrives);
        EXPECT_EQ(form.PTShellTree1->Selected()->Text(), "Computer");
        EXPECT_FALSE(form.OkBtn->isEnabled());
        form.PTShellTree1->SetFolderPath(tree.Path("base/one"));
        EXPECT_TRUE(form.OkBtn->isEnabled());
        ButtonOf(Dialog, "OK")->click();
    });
    EXPECT_TRUE(PickFolder("Bookmark Location", folder));
    EXPECT_EQ(folder, tree.Path("base/one"));

    prompts.Then(Click("Cancel"));
    // Cancel makes PickFolder return false and leaves folder as it was.
    EXPECT_FALSE(PickFolder("Bookmark Location", folder));
    EXPECT_EQ(folder, tree.Path("base/one"));
}

TEST(SysFolderDlg, KeepsTheChosenFolderAndIsSteeredOnlyWhileItRuns)
{
    TTempTree tree;
    tree.Folder("one/two");
    TPTSysFolderDlg dlg;
    dlg.Name = "dlgZip";
    dlg.Options = fdoReturnOnlyFSDirs | fdoStatusText;
    // Outside Execute, both setters raise, and the message starts with the component's Name.
    EXPECT_EQ(Raised([&] { dlg.SetStatusText("x"); }), "dlgZip: Status text assignment only valid during Execute");
    EXPECT_EQ(Raised([&] { dlg.SetOkEnabled(true); }), "dlgZip: SetOkEnabled assignment only valid during Execute");
    dlg.SetFolderPath(tree.Path("one"));
    // A path that does not exist is ignored, so the earlier folder stays. The path read back ends
    // with a slash.
    dlg.SetFolderPath(tree.Path("missing"));
    EXPECT_EQ(dlg.GetFolderPath(), tree.Path("one") + "/");

    int initialized = 0;
    // The handler must run once per Execute; the count is checked after the first run.
    dlg.OnInitialized = [&](TObject*, TSysFolderPicker*) { ++initialized; };
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        auto& picker = dynamic_cast<TSysFolderPicker&>(Dialog);
        EXPECT_EQ(picker.windowTitle(), "Browse for Folder");
        EXPECT_EQ(picker.Tree->GetSelectedPath(), tree.Path("one"));
        EXPECT_EQ(Raised([&] { dlg.Execute(); }), "dlgZip: Execute already called.");
        dlg.SetStatusText("Choose wisely");
        EXPECT_EQ(picker.StatusLabel->text(), "Choose wisely");
        // Disabling OK lasts only until the selection changes, because picking another folder
        // enables it again.
        dlg.SetOkEnabled(false);
        EXPECT_FALSE(picker.OkBtn->isEnabled());
        picker.Tree->SetFolderPath(tree.Path("one/two"));
        EXPECT_TRUE(picker.OkBtn->isEnabled());
        ButtonOf(Dialog, "OK")->click();
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(dlg.GetFolderPath(), tree.Path("one/two") + "/");

    prompts.Then(Click("Cancel"));
    EXPECT_FALSE(dlg.Execute());
    // Unlike the browse dialog above, Cancel here leaves the folder path empty.
    EXPECT_EQ(dlg.GetFolderPath(), "");
}
