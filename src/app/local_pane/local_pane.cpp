// TLocalPane: the pane's widgets, ILocalPane, the folder box over the combo, the view style and
// the settings kept of the list, and the list's hints and selection summary.
#include "app/local_pane/local_pane.h"

#include "app/dir_result_box.h"
#include "app/layout_helpers.h"
#include "app/local_pane/local_pane_host.h"
#include "app/pane_frame.h"
#include "app/row_hints.h"
#include "app/toolbars/tool_bar.h"
#include "app/view_style_menu.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "platform/widgets/list_view.h"
#include "routines/size_texts.h"
#include "session/session_listeners.h"
#include "settings/app_settings.h"
#include "shell/shell_combo.h"
#include "shell/shell_list.h"
#include "shell/shell_list_data.h"
#include "shell/shell_locator.h"
#include "shell/shell_tree.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

// The panel is made with Parent as its parent, then the widgets are built inside it. The folder
// box over the combo reads the folder through CurrentFolder and is shown again whenever the list
// changes folder.
TLocalPane::TLocalPane(QWidget& Parent, TImageList& AppImages, IStatusLine& Status, ILocalPaneHost& Host)
    : appImages_(AppImages), status_(Status), host_(Host), pnlMyComputer_(std::make_unique<QWidget>(&Parent))
{
    CreateWidgets(AppImages);
    dirResultBox_ = std::make_unique<TDirResultBox>(pnlMyComputer_.get(), QStringLiteral("txtLocalDirResult"), cbMyComputer_,
                                                    appImages_, [this] { return CurrentFolder(); });
    lvMyComputer_->OnFolderChanged = [this](TObject*) { dirResultBox_->Show(); };
}

TLocalPane::~TLocalPane()
{
    // The list's selection and folder change while its widgets go: nothing of the pane answers.
    lvMyComputer_->OnSelectItem = nullptr;
    lvMyComputer_->OnFolderChanged = nullptr;
    lvMyComputer_->OnFillComplete = nullptr;
    cbMyComputer_->OnDropDown = nullptr;
    cbMyComputer_->OnCloseUp = nullptr;
}

// The widgets are all children of the panel, or of its splitter, so the panel owns them.
void TLocalPane::CreateWidgets(TImageList& AppImages)
{
    // Caption, tool bar, folder combo, then the tree above the list.
    pnlMyComputer_->setObjectName(QStringLiteral("pnlMyComputer"));
    auto* column = new QVBoxLayout(pnlMyComputer_.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    fraMyComputer_ = new TPaneFrame(QStringLiteral("fraMyComputer"), AppImages, pnlMyComputer_.get());
    fraMyComputer_->SetCaption(QStringLiteral("My Computer"));
    tbMyComputer_ = Named(new TToolBar(pnlMyComputer_.get()), QStringLiteral("tbMyComputer"));
    cbMyComputer_ = Named(new TPTShellCombo(pnlMyComputer_.get()), QStringLiteral("cbMyComputer"));
    SplitterMyComputer_ = Named(new QSplitter(Qt::Vertical, pnlMyComputer_.get()), QStringLiteral("SplitterMyComputer"));
    tvMyComputer_ = Named(new TPTShellTree(SplitterMyComputer_), QStringLiteral("tvMyComputer"));
    lvMyComputer_ = Named(new TPTShellList(SplitterMyComputer_), QStringLiteral("lvMyComputer"));
    // Several local entries are uploaded, deleted or dragged at once.
    lvMyComputer_->SetMultiSelect(true);
    // An entry is renamed from F2 or the menu only: a second click on a selected row selects it.
    lvMyComputer_->SetEditOnClick(false);
    // Frame, tool bar and combo take their natural heights; the splitter, with stretch 1, takes
    // the rest.
    for (QWidget* part : std::initializer_list<QWidget*>{fraMyComputer_, tbMyComputer_, cbMyComputer_})
        column->addWidget(part);
    column->addWidget(SplitterMyComputer_, 1);
    // Combo and tree both drive the list, and the combo also follows the tree.
    cbMyComputer_->SetShellList(lvMyComputer_);
    cbMyComputer_->SetShellTree(tvMyComputer_);
    tvMyComputer_->SetShellList(lvMyComputer_);
    // When the pane's height changes the list takes the difference.
    SplitterMyComputer_->setStretchFactor(0, 0);
    SplitterMyComputer_->setStretchFactor(1, 1);
    // Choosing a style from this menu goes through SetLocalViewStyle, which also checks the item.
    popMyComputerViewStyle_ = NewViewStyleMenu(pnlMyComputer_.get(), QStringLiteral("popMyComputerViewStyle"), 2,
                                               [this](int Style) { SetLocalViewStyle(Style); });

    // Selection changes only ask for a summary; SummariseSelectionLater merges a burst into one.
    lvMyComputer_->OnSelectItem = [this](TObject*, TListItem*, bool) { SummariseSelectionLater(); };
    // A fill may change the rows the summary counts, so it may be redone.
    lvMyComputer_->OnFillComplete = [this](TObject*) { FollowSummaryAfterFill(); };
    // The hints of the list's rows.
    HookRowHints(*lvMyComputer_, [this](const QPoint& Pos) { return lvMyComputerHint(Pos); });
}

// ILocalPane.

QString TLocalPane::CurrentFolder()
{
    // Trailing slashes are stripped but a lone "/" is kept: "/home/a//" gives "/home/a", while "/"
    // stays "/".
    QString path = lvMyComputer_->Folder()->GetPath();
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

bool TLocalPane::GoToFolder(const QString& Folder)
{
    // A path that is not an existing folder is refused and the list stays where it is.
    if (!QFileInfo(Folder).isDir())
        return false;
    lvMyComputer_->Folder()->SetPath(Folder);
    return true;
}

void TLocalPane::SetFileFilter(const QString& Filter)
{
    lvMyComputer_->SetFileFilter(Filter);
}

// Only file-system entries are returned; items without data, or virtual shell entries, are
// skipped.
QStringList TLocalPane::SelectedEntries()
{
    QStringList paths;
    for (TListItem* item : lvMyComputer_->SelectedItems())
        if (TPTShListData* data = lvMyComputer_->GetItemData(item->Index()))
            if (data->IsFileSystem())
                paths += data->GetPath();
    return paths;
}

void TLocalPane::FileWritten(const QString& Path)
{
    lvMyComputer_->RefreshEntry(Path);
}

bool TLocalPane::IsLocalDragSource(const QString& Name) const
{
    // Drags are recognised by the object names given in CreateWidgets, so renaming those widgets
    // breaks this match.
    return Name == lvMyComputer_->objectName() || Name == tvMyComputer_->objectName();
}

bool TLocalPane::LocalDragRunning() const
{
    return lvMyComputer_->OwnDragRunning();
}

// Counts file-system entries that are not folders.
int TLocalPane::FileItemCount() const
{
    int count = 0;
    for (int i = 0; i < lvMyComputer_->Count(); ++i) {
        TPTShListData* data = lvMyComputer_->GetItemData(i);
        if (data && data->IsFileSystem() && !data->IsFolder())
            ++count;
    }
    return count;
}

TPTShListData* TLocalPane::FocusedEntry() const
{
    const TListItem* item = lvMyComputer_->ItemFocused();
    return item ? lvMyComputer_->GetItemData(item->Index()) : nullptr;
}

bool TLocalPane::ItemFocused() const
{
    return lvMyComputer_->ItemFocused() != nullptr;
}

int TLocalPane::SelCount() const
{
    return lvMyComputer_->SelCount();
}

bool TLocalPane::OnlyFoldersSelected() const
{
    const std::vector<TListItem*> selected = lvMyComputer_->SelectedItems();
    // An empty selection gives false. A symbolic link to a folder counts as not a folder here, so
    // it fails the test.
    return !selected.empty() && std::all_of(selected.begin(), selected.end(), [this](TListItem* Item) {
        TPTShListData* data = lvMyComputer_->GetItemData(Item->Index());
        return data && data->IsFileSystem() && data->IsFolder() && !IsSymbolicLink(data->GetPath());
    });
}

void TLocalPane::SetLocalViewStyle(int Style)
{
    // Out-of-range styles are clamped: 7 becomes 3, -1 becomes 0. The column header shows only in
    // report style.
    Style = std::clamp(Style, 0, 3);
    CheckViewStyleItem(*popMyComputerViewStyle_, Style);
    lvMyComputer_->SetViewStyle(TViewStyle(Style));
    lvMyComputer_->Header()->setVisible(Style == vsReport);
}

void TLocalPane::ShowTree(bool Visible)
{
    tvMyComputer_->setVisible(Visible);
    // Handle 1 is the bar between the tree and the list; it is hidden with the tree so no empty
    // bar is left.
    SplitterMyComputer_->handle(1)->setVisible(Visible);
}

bool TLocalPane::LabelBeingEdited(const QWidget* Focus) const
{
    // Focus alone is not enough: the control holding it must also be editing a label.
    return (Within(lvMyComputer_, Focus) && lvMyComputer_->IsEditing()) ||
           (Within(tvMyComputer_, Focus) && tvMyComputer_->IsEditing());
}

bool TLocalPane::TreeHasFocus(const QWidget* Focus) const
{
    return Within(tvMyComputer_, Focus);
}

void TLocalPane::LoadSettings(const TFtpAppSettings& Settings)
{
    // Sort column and direction are set before the view style is applied.
    lvMyComputer_->SetSortColumn(Settings.LvMyComputerHeaderSortColumn);
    lvMyComputer_->SetSortDirection(Settings.LvMyComputerHeaderSortDirection);
    SetLocalViewStyle(Settings.LvMyComputerViewStyle);
}

void TLocalPane::SaveSettings(TFtpAppSettings& Settings) const
{
    Settings.LvMyComputerViewStyle = lvMyComputer_->ViewStyle();
    Settings.LvMyComputerHeaderSortColumn = lvMyComputer_->SortColumn();
    Settings.LvMyComputerHeaderSortDirection = lvMyComputer_->SortDirection();
}


// The status bar's summary and the hints.

void TLocalPane::lvMyComputerSelectItem()
{
    // Sizes are summed in KB over non-folder rows only; selected rows also add to selectedKb. With
    // none selected, the text gives the row count (folders included) and the total, for example
    // "12 object(s) " and the total. With several selected, it gives the selected count and their
    // size. One selected file shows its type and size; one folder shows "1 object(s) selected ".
    qint64 selectedKb = 0;
    qint64 totalKb = 0;
    for (int i = 0; i < lvMyComputer_->Count(); ++i) {
        TPTShListData* data = lvMyComputer_->GetItemData(i);
        if (!data || data->IsFolder())
            continue;
        const qint64 size = data->GetSizeKB();
        totalKb += size;
        if (lvMyComputer_->Item(i)->Selected())
            selectedKb += size;
    }
    const int selected = lvMyComputer_->SelCount();
    QString text;
    TPTShListData* focusedData = FocusedEntry();
    if (selected < 1)
        text = Format(QStringLiteral("%d object(s) ") + QStringLiteral("%s"), {lvMyComputer_->Count(), FormatKBSize(totalKb)});
    else if (selected > 1)
        text = Format(QStringLiteral("%d object(s) selected ") + QStringLiteral("%s"), {selected, FormatKBSize(selectedKb)});
    else if (focusedData && !focusedData->IsFolder())
        text = Format(QStringLiteral("Type: %s Size: %s"), {focusedData->GetTypeText(), focusedData->GetSizeText()});
    else
        text = Format(QStringLiteral("%d object(s) selected "), {1});
    status_.SetStatusText(text, 2);
    // Remembered so FollowSummaryAfterFill can tell whether panel 2 still shows this summary.
    shownSummary_ = text;
}

void TLocalPane::SummariseSelectionLater()
{
    // A summary already scheduled covers this change too.
    if (selectionSummaryPending_)
        return;
    selectionSummaryPending_ = true;
    // The delay is the rest of the interval since the last summary. 30 ms ago gives 70 ms, 250 ms
    // ago gives 0, and with no summary yet, since is the full interval, so the delay is 0.
    const qint64 since = sinceSummary_.isValid() ? sinceSummary_.elapsed() : SummaryIntervalMs;
    // With this as the timer's context, the call is dropped if the pane is destroyed first.
    QTimer::singleShot(int(std::max<qint64>(0, SummaryIntervalMs - since)), this, [this] {
        selectionSummaryPending_ = false;
        sinceSummary_.start();
        lvMyComputerSelectItem();
    });
}

void TLocalPane::FollowSummaryAfterFill()
{
    // If another writer has since replaced panel 2's text, or no summary has been shown, the fill
    // leaves that text alone.
    if (shownSummary_ && status_.StatusText(2) == *shownSummary_)
        SummariseSelectionLater();
}

QString TLocalPane::lvMyComputerHint(const QPoint& Pos)
{
    TListItem* item = lvMyComputer_->ItemAt(Pos);
    TPTShListData* data = item ? lvMyComputer_->GetItemData(item->Index()) : nullptr;
    // Folders, empty space and rows without data give no hint.
    if (!data || data->IsFolder())
        return {};
    // The "\r\n" splits the hint over two lines: type first, then size.
    return Format(QStringLiteral(" Type: %s  %s Size: %s"), {data->GetTypeText(), QStringLiteral("\r\n"), data->GetSizeText()});
}
