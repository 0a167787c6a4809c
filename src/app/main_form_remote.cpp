// TTarnwickFTPApp: the remote list's and the remote folder combo's events.
#include "app/main_form.h"
#include "app/remote_pane/remote_list_view.h"
#include "ftp/client/ftp_client2.h"
#include "ftp/client/ftp_request_wrappers.h"
#include "platform/ui/screen.h"
#include "routines/path_routines.h"
#include "routines/string_routines.h"
#include "session/session_engine.h"
#include "shell/image_combo.h"

#include <QListView>
#include <QTimer>
#include <QTreeView>

void TTarnwickFTPApp::BindRemotePane()
{
    // The list shows its logo for as long as the client is not connected.
    lvRemote->LogoShown = [this] { return !FtpClient_->Connected(); };
    lvRemote->OnDblClick = [this](TObject*) { lvRemoteDblClick(); };
    lvRemote->OnColumnClick = [this](TObject*, int Column) { lvRemoteColumnClick(Column); };
    // Row 0 can never be renamed in place; lvRemoteEdited checks the same bound again.
    lvRemote->OnEditing = [](TObject*, TListItem* Item, bool& AllowEdit) { AllowEdit = Item && Item->Index() > 0; };
    lvRemote->OnEdited = [this](TObject*, TListItem* Item, QString& S) { lvRemoteEdited(Item->Index(), S); };
    // The selection summary is not made on every change; SummariseSelectionLater is handed the
    // handler to run.
    lvRemote->OnSelectItem = [this](TObject*, TListItem*, bool) { SummariseSelectionLater(&TTarnwickFTPApp::lvRemoteSelectItem); };
    // The filter is installed on the viewports of both the report view and the icon view, so this
    // window's event filter gets their events whichever style is shown.
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{lvRemote->ReportView(), lvRemote->IconView()})
        view->viewport()->installEventFilter(this);
    cbRemoteFolders->OnSelEndOk = [this](TObject*) { cbRemoteFoldersSelEndOk(cbRemoteFolders->currentIndex()); };
    // On cancel, Tag is reset to whatever index the combo shows.
    cbRemoteFolders->OnSelEndCancel = [this](TObject*) { cbRemoteFolders->Tag = cbRemoteFolders->currentIndex(); };
}

void TTarnwickFTPApp::lvRemoteDblClick()
{
    TListItem* item = lvRemote->ItemFocused();
    // Nothing happens with no focused item, while a listing is being retrieved, or when the item
    // is past the model's rows.
    if (!item || lvRemote->Retrieving() || item->Index() >= engine_->RemoteList.Count())
        return;
    const TRemoteRow& row = engine_->RemoteList.Row(item->Index());
    // The parent row goes up a level and a folder row is entered by its caption; any other row is
    // downloaded through actFtpGet.
    if (row.IsParent())
        FtpChangeDirUp(*FtpClient_);
    else if (row.IsFolder())
        FtpChangeDir(*FtpClient_, row.Caption());
    else
        ExecuteAction(QStringLiteral("actFtpGet"));
}

void TTarnwickFTPApp::lvRemoteColumnClick(int Column)
{
    // Column clicks are ignored while a listing is retrieved.
    if (lvRemote->Retrieving())
        return;
    // A click on the sort column turns the direction; another column sorts in the same direction.
    if (lvRemote->SortColumn() == Column)
        lvRemote->SetSortDirection(lvRemote->SortDirection() == 1 ? 0 : 1);
    lvRemote->SetSortColumn(Column);
    const bool ascending = lvRemote->SortDirection() == 1;
    // The view's selection is written into the model before the rows move, and ModelChanged then
    // redraws the view from the sorted rows.
    lvRemote->SyncSelectionToModel();
    engine_->RemoteList.SortRemoteList(Column, ascending);
    lvRemote->ModelChanged();
}

void TTarnwickFTPApp::lvRemoteEdited(int Index, QString& NewName)
{
    // Row 0 and indexes past the model are rejected, which matches the OnEditing rule.
    if (Index <= 0 || Index >= engine_->RemoteList.Count())
        return;
    const TRemoteRow& row = engine_->RemoteList.Row(Index);
    const QString oldName = row.Caption();
    QString name = NewName;
    // The caption shown stays the model's until the server confirms the rename.
    NewName = oldName;
    // An unchanged name, or one that CheckNewName refuses (1 for a folder, 0 for a file), sends no
    // request.
    if (name == oldName || !engine_->CheckNewName(name, row.IsFolder() ? 1 : 0, true))
        return;
    FtpRename(*FtpClient_, name, oldName);
}

// The path is split at '/' into one combo item per level, with the root first.
void TTarnwickFTPApp::SetRemoteFolderCombo(const QString& Folder)
{
    Screen().SetCursor(crAppStart);
    QStringList parts;
    int position = 1;
    for (bool first = true; position > 0 && position <= Folder.size(); first = false) {
        const QString part = StrNextToken(Folder, QStringLiteral("/"), position);
        // An empty first token becomes the root item "/"; empty tokens after it are dropped.
        if (part.isEmpty() && first)
            parts += QStringLiteral("/");
        else if (!part.isEmpty())
            parts += part;
    }
    // A path that yields no parts still shows the root.
    if (parts.isEmpty())
        parts += QStringLiteral("/");
    cbRemoteFolders->Clear();
    for (int i = 0; i < parts.size(); ++i)
        cbRemoteFolders->AddItem(parts[i], i + 1 == parts.size() ? SystemFolderOpen : SystemFolderClosed, i);
    cbRemoteFolders->setCurrentIndex(int(parts.size()) - 1);
    // Tag keeps the index of the folder the list shows, which cbRemoteFoldersSelEndOk compares
    // against.
    cbRemoteFolders->Tag = int(parts.size()) - 1;
    Screen().SetCursor(crDefault);
}

// The path is rebuilt from the items. For "/", "pub" and "linux": "/" then "/pub" then
// "/pub/linux", and the trailing slash is added at the end.
QString TTarnwickFTPApp::GetRemoteComboPath() const
{
    QString path;
    for (int i = 0; i < cbRemoteFolders->count(); ++i) {
        const QString text = cbRemoteFolders->GetComboItem(i)->Caption();
        if (path != QStringLiteral("/"))
            path += '/';
        if (text != QStringLiteral("/"))
            path += text;
    }
    // An empty combo gives an empty path with no slash.
    if (path.isEmpty())
        return path;
    AddTrailingSlash(path);
    return path;
}

void TTarnwickFTPApp::cbRemoteFoldersSelEndOk(int Index)
{
    const int current = cbRemoteFolders->Tag;
    // Only an ancestor of the current folder leads anywhere; choosing the same folder or a
    // negative index does nothing.
    if (Index < 0 || Index >= current)
        return;
    // One level up uses actFtpCDup; more levels send one relative path. For example, from index 3
    // to index 1 sends "../../".
    if (current - Index == 1)
        ExecuteAction(QStringLiteral("actFtpCDup"));
    else
        FtpChangeDir(*FtpClient_, QStringLiteral("../").repeated(current - Index));
    // Tag moves before the server answers.
    cbRemoteFolders->Tag = Index;
}
