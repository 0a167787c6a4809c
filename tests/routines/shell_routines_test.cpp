// Shell routines: the comma-list operation and its refusals, emptying folders (also into the
// trash, never through links), opening files, special folders.
#include "routines/desktop/shell_routines.h"

#include "platform/shellapi/shell_execute.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/shell_fixtures.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace win;

TEST(ShellRoutines, CommaListsAndRefusals)
{
    TTempTree tree;
    tree.File("a.txt");
    tree.File("b.txt");
    tree.File("c.txt");
    // Suppresses both the confirmation and the error dialogs.
    const int quiet = FOF_NOCONFIRMATION | FOF_NOERRORUI;
    // Each of these operation codes is refused, and so is an empty source below. The listing
    // afterwards shows that no file was touched.
    for (int operation : {0, 5, 1000})
        EXPECT_FALSE(ShellFileOp(tree.Path("a.txt"), tree.Path("x"), operation, quiet)) << operation;
    EXPECT_FALSE(ShellFileOp("", tree.Path("x"), FO_COPY, quiet));
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "c.txt"}));

    // with or without the trailing comma; the mapping flag is dropped
    EXPECT_TRUE(ShellFileOp(tree.Path("a.txt") + "," + tree.Path("b.txt"), tree.Path("copies"), FO_COPY,
                            quiet | FOF_WANTMAPPINGHANDLE));
    // Trailing commas on the source and the target are ignored, and c.txt moves into copies.
    EXPECT_TRUE(ShellFileOp(tree.Path("c.txt") + ",", tree.Path("copies") + ",", FO_MOVE, quiet));
    EXPECT_EQ(tree.List(),
              QStringList({"a.txt", "b.txt", "copies/", "copies/a.txt", "copies/b.txt", "copies/c.txt"}));
    EXPECT_TRUE(ShellFileOp(tree.Path("copies/c.txt"), tree.Path("copies/d.txt"), FO_RENAME, quiet));
    // The comma can close the first name as well as open the next one.
    EXPECT_TRUE(ShellFileOp(tree.Path("a.txt,") + tree.Path("b.txt"), "", FO_DELETE, quiet));
    EXPECT_EQ(tree.List(), QStringList({"copies/", "copies/a.txt", "copies/b.txt", "copies/d.txt"}));
    // a failure or a cancelled question is false
    EXPECT_FALSE(ShellFileOp(tree.Path("missing"), "", FO_DELETE, quiet));
    // Answers the next dialog. Without FOF_NOCONFIRMATION the delete asks first, and "&No" cancels
    // it.
    TScriptedPrompts prompts;
    prompts.Then(Click("&No"));
    EXPECT_FALSE(ShellFileOp(tree.Path("copies/d.txt"), "", FO_DELETE, FOF_NOERRORUI));
    EXPECT_TRUE(tree.Exists("copies/d.txt"));
}

// A comma in a name would split it in the comma-string form. The list form takes each path whole,
// so only x.txt goes and its folders and the shorter-named folder remain.
TEST(ShellRoutines, NamesWithCommasNeedTheListForm)
{
    TTempTree tree;
    tree.File("Smith, John/tmp/x.txt");
    tree.File("Smith/keep.txt");
    EXPECT_TRUE(ShellFileOpList({{tree.Path("Smith, John/tmp/x.txt"), false}}, "", FO_DELETE,
                                FOF_NOCONFIRMATION | FOF_NOERRORUI));
    EXPECT_EQ(tree.List(), QStringList({"Smith, John/", "Smith, John/tmp/", "Smith/", "Smith/keep.txt"}));
    // An empty list is refused.
    EXPECT_FALSE(ShellFileOpList({}, "", FO_DELETE, 0));
}

TEST(ShellRoutines, DeleteFolderFilesEmptiesTheFolderOnly)
{
    TTempTree tree;
    // A missing folder gives false.
    EXPECT_FALSE(DeleteFolderFiles(tree.Path("missing"), false));

    tree.File("outside/keep.txt");
    tree.File("Smith, John/FTPZipTemp/a.txt");
    tree.File("Smith, John/FTPZipTemp/.hidden");
    tree.File("Smith, John/FTPZipTemp/sub/b.txt");
    // Links to outside sit at both depths. Deleting must remove the links without following them,
    // so outside/keep.txt survives.
    tree.Link("Smith, John/FTPZipTemp/sub/out", tree.Path("outside"));
    tree.Link("Smith, John/FTPZipTemp/out", tree.Path("outside"));
    // A sibling whose name starts with the same text must not be touched.
    tree.File("Smith, John/FTPZipTemp-sibling/c.txt");
    // without and with the trailing separator
    EXPECT_TRUE(DeleteFolderFiles(tree.Path("Smith, John/FTPZipTemp"), false));
    tree.File("Smith, John/FTPZipTemp/again.txt");
    EXPECT_TRUE(DeleteFolderFiles(tree.Path("Smith, John/FTPZipTemp/"), false));
    // The folder itself stays, emptied of its hidden file, its subfolder and its links.
    EXPECT_EQ(tree.List(), QStringList({"Smith, John/", "Smith, John/FTPZipTemp-sibling/",
                                        "Smith, John/FTPZipTemp-sibling/c.txt", "Smith, John/FTPZipTemp/",
                                        "outside/", "outside/keep.txt"}));
    // Emptying a folder that is already empty still reports success.
    EXPECT_TRUE(DeleteFolderFiles(tree.Path("Smith, John/FTPZipTemp"), false)); // nothing left to delete
}

TEST(ShellRoutines, DeleteFolderFilesIntoTheTrashAsks)
{
    TTempTree tree;
    // Points the data home into the tree, so the trash is created under data/Trash.
    TDataHomeScope dataHome(tree.Path("data"));
    tree.File("scratch/a.txt");
    tree.File("scratch/sub/b.txt");
    TScriptedPrompts prompts;
    // Checks the dialog's title, then confirms with "&Yes".
    prompts.Then([](QDialog& Dialog) {
        EXPECT_EQ(Dialog.windowTitle(), "Confirm");
        ButtonOf(Dialog, "&Yes")->click();
    });
    EXPECT_TRUE(DeleteFolderFiles(tree.Path("scratch"), true));
    EXPECT_EQ(tree.List("scratch"), QStringList());
    // The trashed files keep their subfolder layout.
    EXPECT_EQ(tree.List("data/Trash/files"), QStringList({"a.txt", "sub/", "sub/b.txt"}));
}

TEST(ShellRoutines, ShellOpenFilePassesParametersWithBlanksAsOneArgument)
{
    TTempTree tree;
    // An owner-executable script serves as the program to open. The replacement launcher below
    // records each launch instead of running anything.
    tree.File("viewer", "#!/bin/sh\n");
    QFile::setPermissions(tree.Path("viewer"), QFile::ReadOwner | QFile::ExeOwner);
    tree.File("page.html");
    std::vector<TShellLaunch> launches;
    // Returns the earlier launcher, which is put back after the calls.
    const TShellLauncher previous = SetShellLauncher([&](const TShellLaunch& Launch) {
        launches.push_back(Launch);
        return true;
    });
    // A parameter with blanks must arrive as a single argument.
    EXPECT_TRUE(ShellOpenFile(tree.Path("viewer"), "/home/me/My Files/a.txt"));
    EXPECT_TRUE(ShellOpenFile(tree.Path("viewer"), "plain"));
    // A file that is not executable is opened through its URL.
    EXPECT_TRUE(ShellOpenFile(tree.Path("page.html"), ""));
    {
        TScriptedPrompts prompts;
        prompts.Then(Click("OK"));
        // A missing file shows a message answered with "OK", returns false and launches nothing,
        // which is why only three launches are recorded.
        EXPECT_FALSE(ShellOpenFile(tree.Path("missing.html"), ""));
    }
    SetShellLauncher(previous);
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0].Arguments, QStringList({"/home/me/My Files/a.txt"}));
    EXPECT_EQ(launches[1].Arguments, QStringList({"plain"}));
    EXPECT_EQ(launches[2].Url, QUrl::fromLocalFile(tree.Path("page.html")));
}

TEST(ShellRoutines, SpecialFolderEndsWithASeparator)
{
    EXPECT_EQ(GetSpecialFolder(0), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/");
    // This folder code has no path here, so the result is an empty string with no separator added.
    EXPECT_EQ(GetSpecialFolder(0x0002), QString()); // a folder with no path here
}

// The folder the local pane starts in: the desktop folder the user's folder settings name (or
// "Desktop" in the home folder without them) where it exists, else the home folder.
TEST(ShellRoutines, DesktopOrHomeFolder)
{
    TTempTree tree;
    // Moves the home folder into the tree for this test.
    THomeScope home(tree.Path("home"));
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Settings are read from the tree's config folder. The old value is restored at the end.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tree.Path("config")));
    // A desktop folder named in the settings is used only if it exists. If it is missing,
    // "Desktop" is not tried and the result falls back to the home folder. Without settings,
    // "Desktop" is used when it is present.
    const struct {
        const char* Settings; // the desktop line of user-dirs.dirs; null: no such file
        const char* Folder;   // a folder made in the home folder
        const char* Expected; // below the home folder
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "Schreibtisch", "Schreibtisch/"},
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "Desktop", ""},
        {nullptr, "Desktop", "Desktop/"},
        {nullptr, "other", ""},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty home folder and no settings file.
        QDir(tree.Path("home")).removeRecursively();
        QFile::remove(tree.Path("config/user-dirs.dirs"));
        tree.Folder(QStringLiteral("home/") + c.Folder);
        if (c.Settings)
            tree.File("config/user-dirs.dirs", c.Settings);
        EXPECT_EQ(DesktopOrHomeFolder(), tree.Path("home") + "/" + c.Expected) << c.Folder;
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
}
