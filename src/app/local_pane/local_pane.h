// TLocalPane: the main window's local pane: its caption frame and tool bar, the shell combo with
// the box showing the whole folder over it, the shell tree above the shell list, the list's menu,
// hints and selection summary, the pane's commands, and remote entries dropped on it.
#pragma once

#include "app/pane_drags.h"
#include "session/local_pane.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class ILocalPaneHost;
class IStatusLine;
class QMenu;
class QSplitter;
class QWidget;
class TCommandTable;
class TDirResultBox;
class TFtpAppSettings;
class TImageList;
class TPaneFrame;
class TPTShellCombo;
class TPTShellList;
class TPTShellTree;
class TPTShListData;
class TToolBar;

// The widgets are made inside pnlMyComputer, which the window places and the pane frees. The
// commands are added by BindCommands and the drops of remote entries bound by BindRemoteDrags,
// both before the window shows. GUI thread only.
class TLocalPane : public QObject, public ILocalPane, public ILocalDragSource {
public:
    // The pane is made in Parent; AppImages are the window's small pictures.
    TLocalPane(QWidget& Parent, TImageList& AppImages, IStatusLine& Status, ILocalPaneHost& Host);
    ~TLocalPane() override;

    // Adds the pane's actions to Commands with their handlers and update rules, and makes the
    // list's menu popMyComputer.
    void BindCommands(TCommandTable& Commands);
    // Remote entries offered by Remote may be dropped on the list and the tree.
    void BindRemoteDrags(IRemoteDragSource& Remote);

    // ILocalPane: the list's folder (no trailing "/"), going to a folder, the selected entries, a
    // file a download wrote.
    QString CurrentFolder() override;
    bool GoToFolder(const QString& Folder) override;
    QStringList SelectedEntries() override;
    void SetFileFilter(const QString& Filter) override;
    void FileWritten(const QString& Path) override;

    // ILocalDragSource.
    bool IsLocalDragSource(const QString& Name) const override;
    bool LocalDragRunning() const override;

    QWidget* pnlMyComputer() const { return pnlMyComputer_.get(); }
    TPaneFrame* fraMyComputer() const { return fraMyComputer_; }
    TToolBar* tbMyComputer() const { return tbMyComputer_; }
    TPTShellCombo* cbMyComputer() const { return cbMyComputer_; }
    QSplitter* SplitterMyComputer() const { return SplitterMyComputer_; }
    TPTShellTree* tvMyComputer() const { return tvMyComputer_; }
    TPTShellList* lvMyComputer() const { return lvMyComputer_; }
    // The box over the combo showing the whole path of the folder (txtLocalDirResult).
    TDirResultBox& DirResultBox() const { return *dirResultBox_; }
    QMenu* popMyComputer() const { return popMyComputer_; }
    QMenu* popMyComputerViewStyle() const { return popMyComputerViewStyle_; }

    // The list's entries that are files; the entry of its focused item (null: none); how many
    // entries are selected.
    int FileItemCount() const;
    TPTShListData* FocusedEntry() const;
    bool ItemFocused() const;
    int SelCount() const;
    // Entries are selected, and every one is a folder (not a link to one).
    bool OnlyFoldersSelected() const;
    // The list's view style (0 to 3), with its menu item checked.
    void SetLocalViewStyle(int Style);
    // The tree with its splitter handle shown or hidden.
    void ShowTree(bool Visible);
    // True while the list or the tree edits a label and Focus is inside it.
    bool LabelBeingEdited(const QWidget* Focus) const;
    // Focus is the tree or inside it.
    bool TreeHasFocus(const QWidget* Focus) const;

    // The list's view style and sort order from the settings, and back.
    void LoadSettings(const TFtpAppSettings& Settings);
    void SaveSettings(TFtpAppSettings& Settings) const;

    // Remote entries dragged onto the pane: Source names the control dragged from.
    bool lvMyComputerDragOver(const QString& Source);
    // Downloads the dragged entries into the local folder dropped on (Target is lvMyComputer or
    // tvMyComputer, Pos in its coordinates), else into the pane's folder.
    void lvMyComputerDragDrop(const QString& Source, QWidget* Target, const QPoint& Pos);

    // Deletes the list's selection (the focused entry's pane first gets the focus).
    void actToolbarMyDelExecute();

private:
    void CreateWidgets(TImageList& AppImages);
    void CreateLocalActions();
    void BindLocalUpdateRules();
    void CreateListMenu();
    void actToolbarMyCwdExecute();
    void actFileRenameLocalExecute();
    // The selection summary in the status bar's panel 2, once for a burst of selection changes
    // (select all fires one per row), and at most once each SummaryIntervalMs: the summary reads
    // every row, and a download refreshes the list once a file.
    void lvMyComputerSelectItem();
    void SummariseSelectionLater();
    static constexpr int SummaryIntervalMs = 100;
    // After the list is filled or refreshed (another folder, or the folder changed): the summary
    // follows while panel 2 still shows this list's summary and nothing else wrote there since.
    void FollowSummaryAfterFill();
    // The hint over the row at Pos; "" for none.
    QString lvMyComputerHint(const QPoint& Pos);

    TImageList& appImages_;
    IStatusLine& status_;
    ILocalPaneHost& host_;
    TCommandTable* commands_ = nullptr;
    IRemoteDragSource* remote_ = nullptr;
    TPaneFrame* fraMyComputer_;
    TToolBar* tbMyComputer_;
    TPTShellCombo* cbMyComputer_;
    QSplitter* SplitterMyComputer_;
    TPTShellTree* tvMyComputer_;
    TPTShellList* lvMyComputer_;
    QMenu* popMyComputer_ = nullptr;
    QMenu* popMyComputerViewStyle_ = nullptr;
    bool selectionSummaryPending_ = false;
    // Since the last summary; not started before the first.
    QElapsedTimer sinceSummary_;
    // The summary last written to panel 2; none before the first.
    std::optional<QString> shownSummary_;
    std::unique_ptr<TDirResultBox> dirResultBox_;
    // Last, so the widgets go first, while the rest of the pane is there for their hooks.
    std::unique_ptr<QWidget> pnlMyComputer_;
};
