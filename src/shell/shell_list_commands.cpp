// TPTCustomShellList: opening and entering entries, going up, the context menu, verbs, renaming
// in place, new folders and the default keys.
#include "shell/shell_list.h"

#include "shell/default_shortcuts.h"
#include "shell/id_list_array.h"
#include "shell/items_context_menu.h"
#include "shell/pidl_routines.h"
#include "shell/shell_command_routines.h"
#include "shell/shell_link.h"
#include "shell/shell_routines.h"

#include "platform/rtl/exception.h"
#include "platform/system/files.h"
#include "platform/widgets/popup_menu_service.h"

#include <QListView>
#include <QTreeView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMetaObject>

using namespace win;

namespace {

// Runs Verb of the context menu of Items of Folder.
HRESULT InvokeVerbOfItems(HWND Owner, IShellFolder* Folder, std::span<const LPCITEMIDLIST> Items,
                          const TShellVerb& Verb)
{
    // A missing folder gives E_FAIL without asking for a menu.
    if (!Folder)
        return E_FAIL;
    void* object = nullptr;
    // One context menu covers all Items together, so the verb runs once for the whole set.
    if (const HRESULT result = Folder->GetUIObjectOf(Owner, Items, TUIObject::ContextMenu, &object); FAILED(result))
        return result;
    auto* contextMenu = static_cast<IContextMenu*>(object);
    const HRESULT result = InvokeVerb(Owner, contextMenu, Verb);
    // The reference GetUIObjectOf handed out is released once the verb has run.
    contextMenu->Release();
    return result;
}

} // namespace

std::vector<LPCITEMIDLIST> TPTCustomShellList::SelectedPidls() const
{
    std::vector<LPCITEMIDLIST> pidls;
    for (TListItem* item : SelectedItems()) {
        // Rows without data are skipped, so the result can be shorter than the selection.
        if (auto* data = static_cast<TPTShListData*>(item->Data))
            pidls.push_back(data->RelPidl());
    }
    return pidls;
}

bool TPTCustomShellList::DblClickOpenHandled()
{
    // With no handler, or one that leaves it, the result is false and the caller runs the default
    // command.
    bool handled = false;
    Fire(OnDblClickOpen, this, handled);
    return handled;
}

void TPTCustomShellList::InvokeDefaultCommandOf(std::span<const LPCITEMIDLIST> Items)
{
    // Nothing happens without a folder or without items.
    if (!shellFolder_ || Items.empty())
        return;
    void* object = nullptr;
    const HWND owner = GetParentFormHandle(this);
    if (FAILED(shellFolder_->GetUIObjectOf(owner, Items, TUIObject::ContextMenu, &object)))
        return;
    auto* contextMenu = static_cast<IContextMenu*>(object);
    InvokeDefaultCommand(owner, contextMenu);
    contextMenu->Release();
}

void TPTCustomShellList::OpenSelection()
{
    // Pending changes are applied first so the selected rows and their lists match the folder
    // before anything is opened.
    FlushPendingChanges(true);
    const std::vector<TListItem*> rows = SelectedItems();
    if (rows.empty())
        return;
    // Several selected rows are never entered as folders: the handler or the default command gets
    // them all together.
    if (rows.size() > 1) {
        if (!DblClickOpenHandled())
            InvokeDefaultCommandOf(SelectedPidls());
        return;
    }
    auto* data = static_cast<TPTShListData*>(rows.front()->Data);
    // A row without data only fires the event.
    if (!data) {
        DblClickOpenHandled();
        return;
    }
    const THourGlass hourGlass;
    // Only the folder and link bits are asked for; if the folder can't answer, the row is treated
    // as a plain entry.
    ULONG attributes = SFGAO_FOLDER | SFGAO_LINK;
    const LPCITEMIDLIST item = data->RelPidl();
    if (FAILED(shellFolder_->GetAttributesOf({&item, 1}, &attributes)))
        attributes = 0;
    if (attributes & SFGAO_LINK) {
        // A link to a folder enters the folder it leads to.
        TLinkData link;
        // The link's list is freed whether or not it leads to a folder. A link to a file falls
        // through to the checks below.
        if (SUCCEEDED(ReadShellLink(data->GetPath(), link, true)) && link.Pidl) {
            const bool folder = DirectoryExists(link.Path);
            if (folder)
                NavigateTo(link.Pidl);
            ShellFree(link.Pidl);
            if (folder)
                return;
        }
    }
    if (attributes & SFGAO_FOLDER) {
        // A folder is entered by its absolute list, not the relative one the folder was asked
        // about.
        NavigateTo(data->AbsPidl());
        return;
    }
    if (!DblClickOpenHandled())
        InvokeDefaultCommandOf(std::span<const LPCITEMIDLIST>(&item, 1));
}

void TPTCustomShellList::NavigateTo(LPCITEMIDLIST Pidl)
{
    if (options_ & ptsloDontChangeFolder)
        return;
    // The list may be Pidl's owner: the rows go first.
    const TOwnedPidl target(CopyPidl(nullptr, Pidl));
    ++folderChanging_;
    ClearSelection();
    --folderChanging_;
    DeleteAllRows();
    // Exactly one of the tree, the combo or the locator moves; the linked partner is expected to
    // bring the list along.
    if (shellTree_)
        shellTree_->ShowPidl(target.get());
    else if (shellCombo_)
        shellCombo_->ShowPidl(target.get());
    else
        folder_->SetPidl(target.get());
}

void TPTCustomShellList::GoUp(int Levels)
{
    if (options_ & ptsloDontChangeFolder)
        return;
    if (shellTree_) {
        shellTree_->GoUp(Levels);
        return;
    }
    if (shellCombo_) {
        shellCombo_->GoUp(Levels);
        return;
    }
    TPTIdListArray items(folder_->GetPidl());
    // A list with no items is the desktop, which has no parent, so nothing happens.
    if (items.Count() < 1)
        return;
    // Past the top the list is null, which names the desktop.
    folder_->SetPidl(items.Ancestor(Levels));
}

HRESULT TPTCustomShellList::InvokeItemVerb(TListItem* Item, const TShellVerb& Verb)
{
    auto* data = Item ? static_cast<TPTShListData*>(Item->Data) : nullptr;
    if (!data)
        return E_FAIL;
    const LPCITEMIDLIST item = data->RelPidl();
    const HRESULT result = InvokeVerbOfItems(GetParentFormHandle(this), shellFolder_.get(), {&item, 1}, Verb);
    // The list refreshes after the verb only when the folder's path starts with two backslashes;
    // elsewhere it relies on the watcher.
    if (SUCCEEDED(result) && folder_->GetPath().startsWith(QStringLiteral("\\\\")))
        Refresh();
    return result;
}

HRESULT TPTCustomShellList::InvokeSelectionVerb(const TShellVerb& Verb)
{
    const std::vector<LPCITEMIDLIST> items = SelectedPidls();
    if (items.empty())
        return E_FAIL;
    const HRESULT result = InvokeVerbOfItems(GetParentFormHandle(this), shellFolder_.get(), items, Verb);
    if (SUCCEEDED(result) && folder_->GetPath().startsWith(QStringLiteral("\\\\")))
        Refresh();
    return result;
}

HRESULT TPTCustomShellList::InvokeFolderVerb(const TShellVerb& Verb)
{
    void* object = nullptr;
    HRESULT result = GetUIObjectOfPidl(folder_->GetPidl(), TUIObject::ContextMenu, &object);
    if (SUCCEEDED(result)) {
        auto* contextMenu = static_cast<IContextMenu*>(object);
        result = InvokeVerb(GetParentFormHandle(this), contextMenu, Verb);
        contextMenu->Release();
    }
    // A failure to get the menu or to run the verb raises, so a returned result is always a
    // success.
    if (FAILED(result))
        throw Exception(SystemMessage(result));
    if (folder_->GetPath().startsWith(QStringLiteral("\\\\")))
        Refresh();
    return result;
}

void TPTCustomShellList::StartRename()
{
    // Without a focused row nothing is edited.
    if (TListItem* item = ItemFocused())
        EditCaption(item);
}

bool TPTCustomShellList::CanEdit(TListItem& Item)
{
    auto* data = static_cast<TPTShListData*>(Item.Data);
    // A row whose data refuses renaming is never editable; a row without data follows the base
    // rule.
    if (data && !data->CanRename())
        return false;
    return TPTCustomListView::CanEdit(Item);
}

bool TPTCustomShellList::RenameItem(TListItem& Item, const QString& Name)
{
    auto* data = static_cast<TPTShListData*>(Item.Data);
    const THourGlass hourGlass;
    // Set before SetNameOf so the watcher's notice of this rename does not refresh the list.
    SetIgnoreNextChange(true);
    LPITEMIDLIST renamed = nullptr;
    // The new name is cut to MaxNameLength characters before the folder sees it.
    if (!shellFolder_ || FAILED(shellFolder_->SetNameOf(GetParentFormHandle(this), data->RelPidl(),
                                                        Name.left(MaxNameLength), SetNameFlags, &renamed))) {
        // Nothing changed on disk: a real change must still refresh.
        SetIgnoreNextChange(false);
        return false;
    }
    // The index of the rows by name holds views of the list that goes.
    rowsByName_.clear();
    rowsByNameKept_ = false;
    // The row keeps its place; only its relative list changes to the renamed one.
    data->SetRelPidl(renamed);
    return true;
}

void TPTCustomShellList::Edited(TListItem& Item, QString& S)
{
    if (!Item.Data) {
        TPTCustomListView::Edited(Item, S);
        return;
    }
    // OnEdited runs first and may change S. An empty or unchanged name renames nothing.
    Fire(OnEdited, this, &Item, S);
    // A refused name keeps the caption (the namespace showed why).
    if (!S.isEmpty() && S != Item.Caption() && RenameItem(Item, S))
        Item.SetCaption(static_cast<TPTShListData*>(Item.Data)->DisplayName());
    // The editor is still open here: a refresh that waited for it runs after it closed.
    if (RefreshPending())
        QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
}

bool TPTCustomShellList::CreateNewFolder(bool StartEditing)
{
    const QString path = PidlToPath(folder_->GetPidl());
    SetIgnoreNextChange(true);
    QString name;
    // A folder is made only where the shown folder has a file-system path.
    if (path.isEmpty() || !CreateUniqueFolder(path, name)) {
        SetIgnoreNextChange(false);
        return false;
    }
    // A list with no items is the desktop, which waits desktopNewFolderWait_ ms before refreshing.
    if (TPTIdListArray(folder_->GetPidl()).Count() == 0)
        WaitWithHourglass(desktopNewFolderWait_);
    Refresh();
    if (StartEditing) {
        editPendingName_ = name;
        // The edit is posted so it runs after this call returns, once the refresh has listed the
        // new folder; editPendingName_ names the row to find.
        PostToSelf(WM_SHELL_EDIT_NEW_FOLDER);
    }
    return true;
}

void TPTCustomShellList::EditNewFolder()
{
    // The pending name is taken and cleared, so it is edited only once; if no row shows that
    // display name, nothing is edited.
    const QString name = std::exchange(editPendingName_, QString());
    for (int index = 0; index < Count(); ++index) {
        TPTShListData* data = GetItemData(index);
        if (data && data->DisplayName() == name) {
            setFocus();
            SetItemFocused(Item(index));
            EditCaption(Item(index));
            return;
        }
    }
}

void TPTCustomShellList::DblClick()
{
    // The base handler runs first, then the selection opens.
    TPTCustomListView::DblClick();
    OpenSelection();
}

void TPTCustomShellList::ItemContextMenu(TListItem* Item, QPoint& Pos, TPopupMenu*& Menu)
{
    TPTCustomListView::ItemContextMenu(Item, Pos, Menu);
    // The base menu stays when shell menus are off, no row was hit, the row has no data or there
    // is no folder.
    if (!(options_ & ptsloContextMenus) || !Item || !Item->Data || !shellFolder_)
        return;
    const std::vector<LPCITEMIDLIST> items = SelectedPidls();
    if (items.empty())
        return;
    // Cleared so the base menu is not shown as well; the shell's menu for the selection replaces
    // it.
    Menu = nullptr;
    auto* focused = static_cast<TPTShListData*>(Item->Data);
    TItemsMenuHandlers handlers;
    handlers.StartRename = [this] { StartRename(); };
    handlers.Refresh = [this] { Refresh(); };
    handlers.MakeDataObject = [this] { return MakeSelectionDataObject(); };
    if (OnPopupHint)
        handlers.OnPopupHint = [this](const QString& Hint) { Fire(OnPopupHint, this, Hint); };
    // Changes seen while the menu is up wait until it is closed.
    const bool wasRunning = std::exchange(updateRunning_, true);
    try {
        PopupItemsContextMenu(GetParentFormHandle(this), shellFolder_.get(), folder_->GetPath(), items,
                              SelectionMenuFlags(focused->GetPath(), ReadOnly()), mapToGlobal(Pos), handlers);
    } catch (...) {
        // The flag is restored through SetUpdateRunning, which the header says releases the fills
        // and refreshes that waited; this also runs when the popup throws.
        SetUpdateRunning(wasRunning);
        throw;
    }
    SetUpdateRunning(wasRunning);
}

bool TPTCustomShellList::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    // Mouse presses, moves and releases on the report or icon view's viewport go to ViewportMouse;
    // only those it consumes stop here.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) &&
        (Watched == ReportView()->viewport() || (IconView() && Watched == IconView()->viewport()))) {
        bool consumed = false;
        AtBoundary([&] { consumed = ViewportMouse(static_cast<QWidget*>(Watched), *static_cast<QMouseEvent*>(Event)); });
        if (consumed)
            return true;
    }
    // Key presses on either view try the list's own keys first; the rest go to the base filter.
    if (Event->type() == QEvent::KeyPress && (Watched == ReportView() || Watched == IconView())) {
        bool consumed = false;
        AtBoundary([&] { consumed = DefaultKeyDown(*static_cast<QKeyEvent*>(Event)); });
        if (consumed)
            return true;
    }
    return TPTCustomListView::eventFilter(Watched, Event);
}

bool TPTCustomShellList::DefaultKeyDown(QKeyEvent& Event)
{
    // While a caption is edited, every key goes to the editor.
    if (!(options_ & ptsloDefaultKeyHandling) || IsEditing())
        return false;
    if (Event.key() == Qt::Key_Backspace && Event.modifiers() == Qt::NoModifier) {
        GoUp(1);
        return true;
    }
    // Enter on the keypad counts as Return; any other modifier leaves the key to the view.
    if ((Event.key() == Qt::Key_Return || Event.key() == Qt::Key_Enter) &&
        (Event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        OpenSelection();
        return true;
    }
    const TShortCut key = ShortCutOfKey(Event);
    if (key == DefaultShortCut(TDefaultShortCut::SelectAll)) {
        SelectAll();
    } else if (key == DefaultShortCut(TDefaultShortCut::Refresh)) {
        // The Refresh shortcut refills the whole list rather than refreshing it.
        Fill();
    } else if (key == DefaultShortCut(TDefaultShortCut::Copy)) {
        InvokeSelectionVerb(QStringLiteral("copy"));
    } else if (key == DefaultShortCut(TDefaultShortCut::Cut)) {
        InvokeSelectionVerb(QStringLiteral("cut"));
    } else if (key == DefaultShortCut(TDefaultShortCut::Paste)) {
        InvokeFolderVerb(QStringLiteral("paste"));
        // Paste and delete refresh at once instead of waiting for the watcher.
        Refresh();
    } else if (key == DefaultShortCut(TDefaultShortCut::Rename)) {
        StartRename();
    } else if (key == DefaultShortCut(TDefaultShortCut::Delete) ||
               TShortCut(key & ~scShift) == DefaultShortCut(TDefaultShortCut::Delete)) {
        InvokeSelectionVerb(QStringLiteral("delete"));
        Refresh();
    } else {
        return false;
    }
    return true;
}
