// Renaming items of the namespace: the new list, names that are refused, entries that are never
// replaced (also when one appears meanwhile, and where the no-replace rename is refused), names
// kept byte for byte, and the message an owner window sees.
#include "platform/shellapi/file_operation.h"
#include "platform/shellapi/file_tree.h"
#include "platform/shellapi/namespace_folders.h"
#include "platform/system/files.h"
#include "platform/system/name_encoding.h"

#include "platform/shell_item_fixture.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include <cerrno>

using namespace win;

namespace {

// Renames the entry Name of Folder; NewName receives the display name of the new list.
HRESULT RenameItem(const QString& Folder, const QString& Name, const QString& To, QString* NewName = nullptr,
               HWND Owner = nullptr)
{
    const TShellItems items = ShellItems(Folder, {Name});
    LPITEMIDLIST renamed = nullptr;
    // The Owner handle is passed straight through; a non-null one makes failures appear as
    // dialogs, as the owner-window test below checks.
    const HRESULT result = items.Folder->SetNameOf(Owner, items.Items[0].get(), To, 0x20, &renamed);
    // Taking ownership at once frees the new list even when an expectation below fails; on failure
    // it holds null.
    const TPidl owned(renamed);
    // Success and a returned list must go together on every call, so each test also checks this
    // rule.
    EXPECT_EQ(SUCCEEDED(result), renamed != nullptr);
    if (NewName && renamed) {
        // The in-folder display name of the new list is what the callers compare with the
        // requested name.
        EXPECT_EQ(items.Folder->GetDisplayNameOf(renamed, SHGDN_INFOLDER, NewName), S_OK);
    }
    return result;
}

// Installs rename hooks while it lives.
struct TRenameHooksScope {
    // SetRenameHooks hands back the hooks it replaces; the destructor puts them back, so nested
    // scopes unwind in reverse order.
    explicit TRenameHooksScope(TRenameHooks Hooks) : previous(SetRenameHooks(std::move(Hooks))) {}
    ~TRenameHooksScope() { SetRenameHooks(previous); }
    TRenameHooks previous;
};

} // namespace

TEST(ShellRename, RenamesAndGivesTheNewList)
{
    // The final listing marks a folder with a trailing slash and follows it with its own contents.
    TTempTree tree;
    tree.File("a.txt", "a");
    tree.Folder("sub");
    tree.File("sub/inner");
    QString name;
    EXPECT_EQ(RenameItem(tree.Path(), "a.txt", "b c.txt", &name), S_OK);
    EXPECT_EQ(name, "b c.txt");
    EXPECT_EQ(RenameItem(tree.Path(), "sub", "Sub 2", &name), S_OK);
    EXPECT_EQ(name, "Sub 2");
    // Renaming an entry to its own name succeeds and leaves the listing unchanged.
    EXPECT_EQ(RenameItem(tree.Path(), "Sub 2", "Sub 2", &name), S_OK); // keeping the name
    EXPECT_EQ(tree.List(), QStringList({"Sub 2/", "Sub 2/inner", "b c.txt"}));
    EXPECT_EQ(tree.Read("b c.txt"), "a");

    // Names kept byte for byte, also ones that are not UTF-8.
    const QString latin1 = DecodeName("caf\xe9.txt");
    EXPECT_EQ(RenameItem(tree.Path(), "b c.txt", latin1, &name), S_OK);
    EXPECT_EQ(EncodeName(name), QByteArray("caf\xe9.txt"));
    EXPECT_TRUE(tree.Exists(latin1));
    // 0xFF and 0xFE never occur in UTF-8, so this name also has to be kept as raw bytes.
    EXPECT_EQ(RenameItem(tree.Path(), latin1, DecodeName("\xff\xfe"), &name), S_OK);
    EXPECT_TRUE(tree.Exists(DecodeName("\xff\xfe")));
}

TEST(ShellRename, RefusedNamesAndItems)
{
    TTempTree tree;
    tree.File("a.txt");
    // These are the empty name, the two dot entries, a name with a separator, a separator alone
    // and a name with an embedded NUL; each is refused and a.txt stays as it is.
    for (const QString& name : {QString(), QString("."), QString(".."), QString("x/y"), QString("/"),
                                QString("a") + QChar(0) + "b"}) {
        EXPECT_EQ(RenameItem(tree.Path(), "a.txt", name), E_INVALIDARG) << name.toStdString();
    }
    EXPECT_EQ(tree.List(), QStringList({"a.txt"}));

    // Only entries of the folder itself: not the folder, not Computer.
    const TShellItems itself = ShellItems(tree.Path(), {""});
    LPITEMIDLIST renamed = nullptr;
    EXPECT_EQ(itself.Folder->SetNameOf(nullptr, itself.Items[0].get(), "x", 0, &renamed), E_INVALIDARG);
    const TShellItems computer = ShellItems("", {"::computer"});
    EXPECT_EQ(computer.Folder->SetNameOf(nullptr, computer.Items[0].get(), "x", 0, &renamed), E_INVALIDARG);
    // After both refusals the output list is still null.
    EXPECT_EQ(renamed, nullptr);
}

TEST(ShellRename, NeverReplacesAnEntry)
{
    const HRESULT exists = HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    // Both passes must give the same results, once with the no-replace rename in use and once with
    // the hook refusing it so that the other path runs.
    for (const bool refuseFlag : {false, true}) {
        SCOPED_TRACE(refuseFlag ? "without the no-replace rename" : "with the no-replace rename");
        TTempTree tree(refuseFlag ? "fallback" : "");
        tree.File("a.txt", "a");
        tree.File("b.txt", "b");
        tree.Folder("dir");
        // The link's target is missing, but the link entry itself exists and so blocks the name.
        tree.Link("dangling", "/nonexistent");
        TRenameHooksScope hooks({{}, refuseFlag});

        // Each pairing of file and folder is refused, and both files keep their contents.
        EXPECT_EQ(RenameItem(tree.Path(), "a.txt", "b.txt"), exists);
        EXPECT_EQ(RenameItem(tree.Path(), "a.txt", "dir"), exists);
        EXPECT_EQ(RenameItem(tree.Path(), "dir", "b.txt"), exists);
        EXPECT_EQ(RenameItem(tree.Path(), "b.txt", "dangling"), exists); // a link that leads nowhere is there
        EXPECT_EQ(tree.Read("a.txt"), "a");
        EXPECT_EQ(tree.Read("b.txt"), "b");

        // A file appearing between the check and the rename is not replaced either.
        {
            // The hook runs with the target before the rename, so late.txt appears after any
            // existence check; leaving the inner scope restores the outer hooks.
            TRenameHooksScope race({[&](const QString&) { tree.File("late.txt", "late"); }, refuseFlag});
            EXPECT_EQ(RenameItem(tree.Path(), "a.txt", "late.txt"), exists);
        }
        EXPECT_EQ(tree.Read("a.txt"), "a");
        // late.txt keeps its own contents and a.txt was not moved onto it.
        EXPECT_EQ(tree.Read("late.txt"), "late");

        EXPECT_EQ(RenameItem(tree.Path(), "a.txt", "new.txt"), S_OK);
        EXPECT_EQ(RenameItem(tree.Path(), "dir", "newdir"), S_OK);
        // Only these two renames succeeded, so a.txt is gone and dir is now newdir/.
        EXPECT_EQ(tree.List(), QStringList({"b.txt", "dangling", "late.txt", "new.txt", "newdir/"}));
    }
}

TEST(ShellRename, AnOwnerWindowSeesTheFailure)
{
    TTempTree tree;
    tree.File("a.txt");
    tree.File("b.txt");
    // Any non-null handle is enough to turn on the failure dialogs; no real window is created
    // because the scripted prompts answer them.
    const HWND owner = reinterpret_cast<HWND>(1);
    TScriptedPrompts prompts;
    // The prompts are matched in order: first the existing-name failure, then the empty-name
    // refusal.
    prompts
        .Then([](QDialog& Dialog) {
            EXPECT_TRUE(
                static_cast<QMessageBox&>(Dialog).text().startsWith("Cannot rename 'a.txt' to 'b.txt'."));
            // Rejecting closes the box, so the rename returns its failure code.
            Dialog.reject();
        })
        .Then([](QDialog& Dialog) {
            EXPECT_TRUE(static_cast<QMessageBox&>(Dialog).text().contains("cannot be empty"));
            Dialog.reject();
        });
    EXPECT_EQ(RenameItem(tree.Path(), "a.txt", "b.txt", nullptr, owner),
              HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(RenameItem(tree.Path(), "a.txt", "", nullptr, owner), E_INVALIDARG);
    // Exactly one dialog per failure is shown.
    EXPECT_EQ(prompts.Shown(), 2);
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt"}));
}

TEST(ShellRename, FileOperationRenamesAndMovesNeverReplaceAnEntryThatAppearsMeanwhile)
{
    TTempTree tree;
    tree.File("a.txt", "a");
    tree.File("dir/b.txt", "b");
    // The hook gets the absolute target and strips the tree path and separator from it, so
    // "<tree>/renamed.txt" becomes "renamed.txt", and creates that file just before the operation.
    // Here the no-replace rename is not refused.
    TRenameHooksScope race({[&](const QString& To) { tree.File(To.mid(tree.Path().size() + 1), "late"); }});

    TFileOperation rename;
    rename.Function = FO_RENAME;
    rename.Sources = {{tree.Path("a.txt"), false}};
    rename.Target = tree.Path("renamed.txt");
    // With no confirmation and no error UI, the failure comes back as the errno value instead of a
    // dialog.
    rename.Flags = FOF_NOCONFIRMATION | FOF_NOERRORUI;
    EXPECT_EQ(RunFileOperation(rename), EEXIST);
    // A move into a different folder goes through the same hook and must not replace the file
    // either.
    EXPECT_EQ(MoveTree(tree.Path("dir/b.txt"), tree.Path("moved.txt")), EEXIST);
    EXPECT_EQ(tree.Read("a.txt"), "a");
    EXPECT_EQ(tree.Read("dir/b.txt"), "b");
    // Both late files are left in place, which shows that neither the rename nor the move
    // overwrote them.
    EXPECT_EQ(tree.Read("renamed.txt"), "late");
    EXPECT_EQ(tree.Read("moved.txt"), "late");
}
