// TRemotePane: the pane's widgets, what the session shows in it, the folder combo with its box,
// the list's events, view style and settings, and the list's hints and selection summary.
#include "app/remote_pane/remote_list_summary.h"
#include "app/remote_pane/remote_pane.h"

#include "app/commands/command_table.h"
#include "app/dir_result_box.h"
#include "app/event_hook.h"
#include "app/layout_helpers.h"
#include "app/pane_frame.h"
#include "app/remote_pane/remote_drags.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/remote_pane/remote_pane_host.h"
#include "app/remote_pane/remote_tree.h"
#include "app/remote_pane/transfer_mode_button.h"
#include "app/site_tree/site_tree.h"
#include "app/toolbars/tool_bar.h"
#include "app/view_style_menu.h"
#include "dragdrop/drop_file_target.h"
#include "ftp/client/ftp_client2.h"
#include "platform/graphics/image_list.h"
#include "platform/shellapi/system_image_list.h"
#include "platform/rtl/format.h"
#include "platform/menus/action_list.h"
#include "platform/ui/screen.h"
#include "routines/path_routines.h"
#include "routines/size_texts.h"
#include "routines/string_routines.h"
#include "session/session_listeners.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"
#include "shell/image_combo.h"
#include "shell/pt_tree_view.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSplitter>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

TRemotePane::TRemotePane(QWidget& Parent, TImageList& AppImages, TImageList& SystemImages, TSessionEngine& Engine,
                         ILocalDragSource& LocalDrags, IStatusLine& Status, IRemotePaneHost& Host)
    : systemImagesLarge_(std::make_unique<TImageList>(32, 32)),
      appImages_(AppImages),
      systemImages_(SystemImages),
      engine_(Engine),
      status_(Status),
      host_(Host),
      pnlRemote_(std::make_unique<QWidget>(&Parent))
{
    // Widgets come first because the result box reads the combo. Drags come last because they take
    // the finished pane.
    CreateWidgets(AppImages, SystemImages);
    dirResultBox_ = std::make_unique<TDirResultBox>(pnlRemote_.get(), QStringLiteral("txtRemoteDirResult"), cbRemoteFolders_,
                                                    appImages_, [this] { return GetRemoteComboPath(); });
    BindList();
    // commands_ stays null until BindCommands; the lambda reads it only when a command runs.
    drags_ = std::make_unique<TRemoteDrags>(*this, engine_, LocalDrags, host_,
                                            [this](const QString& Name) { commands_->Execute(Name); });
}

TRemotePane::~TRemotePane()
{
    // The drop target is unregistered while the list it serves still exists.
    drags_->DropFileTarget()->Unregister();
    // The list's selection changes while its widgets go (a label editor goes with them): nothing
    // of the pane answers then.
    lvRemote_->OnSelectItem = nullptr;
    // Cleared so the combo's teardown reaches no handler of a pane that is going.
    cbRemoteFolders_->OnDropDown = nullptr;
    cbRemoteFolders_->OnCloseUp = nullptr;
}

void TRemotePane::CreateWidgets(TImageList& AppImages, TImageList& SystemImages)
{
    // Caption, tool bar, folder combo, then the tree above the list.
    pnlRemote_->setObjectName(QStringLiteral("pnlRemote"));
    // The caption, tool bar and combo take their natural heights, and the view gets stretch 1 for
    // the rest.
    QVBoxLayout* remote = Column(pnlRemote_.get());
    fraRemoteSite_ = new TPaneFrame(QStringLiteral("fraRemoteSite"), AppImages, pnlRemote_.get());
    fraRemoteSite_->SetCaption(QStringLiteral("Offline"));
    tbRemote_ = Named(new TToolBar(pnlRemote_.get()), QStringLiteral("tbRemote"));
    cbRemoteFolders_ = Named(new TPTImageCombo(pnlRemote_.get()), QStringLiteral("cbRemoteFolders"));
    pnlRemoteView_ = Named(new QWidget(pnlRemote_.get()), QStringLiteral("pnlRemoteView"));
    QVBoxLayout* view = Column(pnlRemoteView_);
    SplitterRemoteView_ = Named(new QSplitter(Qt::Vertical, pnlRemoteView_), QStringLiteral("SplitterRemoteView"));
    tvRemote_ = Named(new TPTTreeView(SplitterRemoteView_), QStringLiteral("tvRemote"));
    tvRemote_->Name = tvRemote_->objectName();
    tvRemote_->SetImages(&AppImages);
    lvRemote_ = new TRemoteListView(
        engine_.RemoteList(), [this](const std::vector<int>& Rows, int Focused) { engine_.Listing().SelectRemoteRows(Rows, Focused); },
        AppImages, SplitterRemoteView_);
    view->addWidget(SplitterRemoteView_);
    for (QWidget* part : std::initializer_list<QWidget*>{fraRemoteSite_, tbRemote_, cbRemoteFolders_})
        remote->addWidget(part);
    remote->addWidget(pnlRemoteView_, 1);
    // When the pane's height changes the list takes the difference.
    SplitterRemoteView_->setStretchFactor(0, 0);
    SplitterRemoteView_->setStretchFactor(1, 1);

    // The system's small list draws the rows and the combo's folders.
    systemImagesLarge_->ShareImages = true;
    // The large list takes the system's large image handle, with ShareImages set first.
    systemImagesLarge_->SetHandle(win::SystemImageList(true));
    lvRemote_->SetSmallImages(&SystemImages);
    lvRemote_->SetLargeImages(systemImagesLarge_.get());
    cbRemoteFolders_->SetImageList(&SystemImages);

    // The listing animation: a busy bar over the list.
    aviSearch_ = Named(new QProgressBar(pnlRemoteView_), QStringLiteral("aviSearch"));
    // A range of 0 to 0 makes the bar run as a busy indicator, with no percentage.
    aviSearch_->setRange(0, 0);
    aviSearch_->setTextVisible(false);
    aviSearch_->setFixedSize(120, 14);
    aviSearch_->hide();
    popRemoteViewStyle_ = NewViewStyleMenu(pnlRemote_.get(), QStringLiteral("popRemoteViewStyle"), 1,
                                           [this](int Style) { SetRemoteViewStyle(Style); });
}

void TRemotePane::BindList()
{
    // The logo shows only while the client is not connected.
    lvRemote_->LogoShown = [this] { return !engine_.Client().Connected(); };
    lvRemote_->OnDblClick = [this](TObject*) { lvRemoteDblClick(); };
    lvRemote_->OnColumnClick = [this](TObject*, int Column) { lvRemoteColumnClick(Column); };
    // Row 0 can never be renamed in place.
    lvRemote_->OnEditing = [](TObject*, TListItem* Item, bool& AllowEdit) { AllowEdit = Item && Item->Index() > 0; };
    lvRemote_->OnEdited = [this](TObject*, TListItem* Item, QString& S) { lvRemoteEdited(Item->Index(), S); };
    cbRemoteFolders_->OnSelEndOk = [this](TObject*) { cbRemoteFoldersSelEndOk(cbRemoteFolders_->currentIndex()); };
    // A cancelled pick records the combo's current index in Tag, the index cbRemoteFoldersSelEndOk
    // measures from.
    cbRemoteFolders_->OnSelEndCancel = [this](TObject*) { cbRemoteFolders_->Tag = cbRemoteFolders_->currentIndex(); };
}

void TRemotePane::BindSiteTree(QMenu& ServersMenu, TZipCommand& Zip)
{
    siteTree_ = std::make_unique<TSiteTree>(*tvRemote_, ServersMenu, engine_,
                                           [this](const QString& Name) { commands_->Execute(Name); });
    remoteTree_ = std::make_unique<TRemoteTree>(*tvRemote_, *siteTree_, engine_, host_, *commands_, Zip, *drags_,
                                                *pnlRemote_);
}

// The folder combo.

void TRemotePane::SetRemoteFolderCombo(const QString& Folder)
{
    // Splits Folder at "/": an empty first piece becomes the root item "/", and later empty pieces
    // are dropped. Example: "/pub/files" gives "/", "pub", "files"; an empty Folder skips the loop
    // and gives just "/".
    Screen().SetCursor(crAppStart);
    QStringList parts;
    int position = 1;
    for (bool first = true; position > 0 && position <= Folder.size(); first = false) {
        const QString part = StrNextToken(Folder, QStringLiteral("/"), position);
        if (part.isEmpty() && first)
            parts += QStringLiteral("/");
        else if (!part.isEmpty())
            parts += part;
    }
    if (parts.isEmpty())
        parts += QStringLiteral("/");
    cbRemoteFolders_->Clear();
    for (int i = 0; i < parts.size(); ++i)
        cbRemoteFolders_->AddItem(parts[i], i + 1 == parts.size() ? SystemFolderOpen : SystemFolderClosed, i);
    cbRemoteFolders_->setCurrentIndex(int(parts.size()) - 1);
    // Tag remembers the current folder's item, which a later pick is measured against.
    cbRemoteFolders_->Tag = int(parts.size()) - 1;
    Screen().SetCursor(crDefault);
}

QString TRemotePane::GetRemoteComboPath() const
{
    QString path;
    for (int i = 0; i < cbRemoteFolders_->count(); ++i) {
        const QString text = cbRemoteFolders_->GetComboItem(i)->Caption();
        // Trace: items "/", "pub", "files". After "/", path is "/" (the "/" text itself is not
        // added). Then "/pub", then "/pub/files", and the trailing slash makes "/pub/files/".
        if (path != QStringLiteral("/"))
            path += '/';
        if (text != QStringLiteral("/"))
            path += text;
    }
    // An empty combo gives "", with no slash added.
    if (path.isEmpty())
        return path;
    AddTrailingSlash(path);
    return path;
}

void TRemotePane::cbRemoteFoldersSelEndOk(int Index)
{
    const int current = cbRemoteFolders_->Tag;
    // Only a pick above the current folder acts; picking the current item does nothing.
    if (Index < 0 || Index >= current)
        return;
    // Example: current 4, pick 3 runs actFtpCDup; pick 1 changes to "../../../".
    if (current - Index == 1)
        commands_->Execute(QStringLiteral("actFtpCDup"));
    else
        engine_.Folders().ChangeFolder(QStringLiteral("../").repeated(current - Index));
    // Tag moves at once, before the server answers; SetRemoteFolderCombo rewrites it when the new
    // folder is shown.
    cbRemoteFolders_->Tag = Index;
}

// The list.

void TRemotePane::lvRemoteDblClick()
{
    TListItem* item = lvRemote_->ItemFocused();
    // Needs a focused item that the model still has, and no fetch in progress.
    if (!item || lvRemote_->Retrieving() || item->Index() >= engine_.RemoteList().Count())
        return;
    const TRemoteRow& row = engine_.RemoteList().Row(item->Index());
    // Parent row goes up, a folder is entered by its caption, and anything else runs actFtpGet.
    if (row.IsParent())
        engine_.Folders().ChangeFolderUp();
    else if (row.IsFolder())
        engine_.Folders().ChangeFolder(row.Caption());
    else
        commands_->Execute(QStringLiteral("actFtpGet"));
}

void TRemotePane::lvRemoteColumnClick(int Column)
{
    if (lvRemote_->Retrieving())
        return;
    // A click on the sort column turns the direction; another column sorts in the same direction.
    if (lvRemote_->SortColumn() == Column)
        lvRemote_->SetSortDirection(lvRemote_->SortDirection() == 1 ? 0 : 1);
    lvRemote_->SetSortColumn(Column);
    const bool ascending = lvRemote_->SortDirection() == 1;
    // The model is sorted, then the view rebuilt. ModelChanged keeps selected row numbers, so the
    // same positions stay selected after the sort.
    engine_.Listing().SortRemoteList(Column, ascending);
    lvRemote_->ModelChanged();
}

void TRemotePane::lvRemoteEdited(int Index, QString& NewName)
{
    // Row 0 and rows the model no longer has are never renamed.
    if (Index <= 0 || Index >= engine_.RemoteList().Count())
        return;
    const TRemoteRow& row = engine_.RemoteList().Row(Index);
    const QString oldName = row.Caption();
    QString name = NewName;
    // The caption shown stays the model's until the server confirms the rename.
    NewName = oldName;
    // An unchanged name, or one CheckNewName refuses, sends no rename to the server.
    if (name == oldName || !engine_.Folders().CheckNewName(name, row.IsFolder() ? 1 : 0, true))
        return;
    engine_.Folders().Rename(oldName, name);
}

int TRemotePane::FocusedRow() const
{
    const TListItem* item = lvRemote_->ItemFocused();
    return item ? item->Index() : -1;
}

int TRemotePane::SelCount() const
{
    return lvRemote_->SelCount();
}

void TRemotePane::SelectAll()
{
    lvRemote_->View()->selectAll();
}

void TRemotePane::RenameFocused()
{
    if (TListItem* item = lvRemote_->ItemFocused(); item && item->Index() > 0)
        lvRemote_->EditCaption(item);
}

bool TRemotePane::EntryFocused() const
{
    TListItem* item = lvRemote_->ItemFocused();
    // False without a session, on row 0, with no focused item, or during a fetch.
    return host_.IsConnected() && item && item->Index() > 0 && !lvRemote_->Retrieving();
}

bool TRemotePane::OnlyFoldersSelected() const
{
    bool folder = false;
    for (TListItem* item : lvRemote_->SelectedItems()) {
        const int index = item->Index();
        // Row 0 is skipped. A selection that holds only row 0 gives false, because folder stays
        // unset.
        if (index <= 0)
            continue;
        if (index >= engine_.RemoteList().Count() || !engine_.RemoteList().Row(index).IsFolder())
            return false;
        folder = true;
    }
    return folder;
}

void TRemotePane::SetRemoteViewStyle(int Style)
{
    // Out-of-range styles are pinned: 7 becomes 3, and -1 becomes 0.
    Style = std::clamp(Style, 0, 3);
    CheckViewStyleItem(*popRemoteViewStyle_, Style);
    if (lvRemote_->Retrieving()) {
        lvRemote_->Tag = Style; // the style comes back once the listing is shown
        return;
    }
    lvRemote_->SetViewStyle(TViewStyle(Style));
    // The header is shown only in report style, matching EndRetrieving.
    lvRemote_->Header()->setVisible(Style == vsReport);
}

void TRemotePane::ShowTree(bool Visible)
{
    tvRemote_->setVisible(Visible);
    // Handle 1 is the one between the tree and the list.
    SplitterRemoteView_->handle(1)->setVisible(Visible);
}

bool TRemotePane::LabelBeingEdited(const QWidget* Focus) const
{
    return (Within(lvRemote_, Focus) && lvRemote_->IsEditing()) || (Within(tvRemote_, Focus) && tvRemote_->IsEditing());
}

bool TRemotePane::TreeHasFocus(const QWidget* Focus) const
{
    return Within(tvRemote_, Focus);
}

void TRemotePane::LoadSettings(const TFtpAppSettings& Settings)
{
    lvRemote_->SetSortColumn(Settings.LvRemoteHeaderSortColumn);
    lvRemote_->SetSortDirection(Settings.LvRemoteHeaderSortDirection);
    SetRemoteViewStyle(Settings.LvRemoteViewStyle);
}

void TRemotePane::SaveSettings(TFtpAppSettings& Settings) const
{
    // During a fetch the view shows report style, so the user's style is read from Tag, where it
    // is parked.
    Settings.LvRemoteViewStyle = lvRemote_->Retrieving() ? lvRemote_->Tag : lvRemote_->ViewStyle();
    Settings.LvRemoteHeaderSortColumn = lvRemote_->SortColumn();
    Settings.LvRemoteHeaderSortDirection = lvRemote_->SortDirection();
}
