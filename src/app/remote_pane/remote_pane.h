// TRemotePane: the main window's remote pane: its caption frame and tool bar, the folder combo
// with the box showing the whole folder over it (TDirResultBox), the site and folder tree above
// the remote list (its drag, menu and rename in TRemoteTree), the listing animation, the list's
// menu, its hints and selection summary (TRemoteListSummary), the pane's commands, the transfer
// mode (TTransferModeButton), and the drags of remote entries out of the pane and of files onto
// the list (TRemoteDrags).
#pragma once

#include "app/pane_drags.h"
#include "session/session_job.h"
#include "session/session_listeners.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class IRemotePaneHost;
class QAction;
class QMenu;
class QProgressBar;
class QSplitter;
class QWidget;
class TAction;
class TCommandTable;
class TDirResultBox;
class TFtpAppSettings;
class TFtpClient2;
class TImageList;
class TPaneFrame;
class TPTImageCombo;
class TPTTreeView;
class TRemoteDrags;
class TRemoteListSummary;
class TRemoteListView;
class TRemoteTree;
class TSessionEngine;
class TSiteTree;
class TToolBar;
class TTransferModeButton;
class TTreeNode;
class TZipCommand;
struct TQueueEntry;

// The question before a deletion of remote entries.
struct TDeletePrompt {
    QString Text;
    QString Caption;
};
// For the full remote paths Queue (folders end in "/"): a warning when any is a folder, else the
// name of a single entry or the count of several.
TDeletePrompt RemoteDeletePrompt(const std::vector<TQueueEntry>& Queue);

// The widgets are made inside pnlRemote, which the window places and the pane frees. Before the
// window shows, the window adds the pane's commands (BindCommands), its list menu
// (CreateListMenu), and the site tree with the zip command its menu offers (BindSiteTree). GUI
// thread only.
class TRemotePane : public QObject, public IRemoteListener {
public:
    // The pane is made in Parent; AppImages are the window's small pictures, SystemImages the
    // system's (the list's and the combo's). LocalDrags tells the local pane's own drags.
    TRemotePane(QWidget& Parent, TImageList& AppImages, TImageList& SystemImages, TSessionEngine& Engine,
                ILocalDragSource& LocalDrags, IStatusLine& Status, IRemotePaneHost& Host);
    ~TRemotePane() override;

    // Adds the pane's actions to Commands with their handlers and update rules, the transfer
    // mode's button and menu, and the list's summary and hints.
    void BindCommands(TCommandTable& Commands);
    // The list's menu popRemote, made of the command table's actions once they all exist.
    void CreateListMenu();
    // The tree tvRemote as the site tree, whose profiles ServersMenu lists too, with its drag,
    // its menu, which zips a folder by Zip, and its label rename.
    void BindSiteTree(QMenu& ServersMenu, TZipCommand& Zip);

    QWidget* pnlRemote() const { return pnlRemote_.get(); }
    TPaneFrame* fraRemoteSite() const { return fraRemoteSite_; }
    TToolBar* tbRemote() const { return tbRemote_; }
    TPTImageCombo* cbRemoteFolders() const { return cbRemoteFolders_; }
    QSplitter* SplitterRemoteView() const { return SplitterRemoteView_; }
    TPTTreeView* tvRemote() const { return tvRemote_; }
    TRemoteListView* lvRemote() const { return lvRemote_; }
    // The listing animation, a busy bar over the list.
    QProgressBar* aviSearch() const { return aviSearch_; }
    // The box over the combo showing the whole path of the folder (txtRemoteDirResult).
    TDirResultBox& DirResultBox() const { return *dirResultBox_; }
    QMenu* popRemote() const { return popRemote_; }
    QMenu* popRemoteViewStyle() const { return popRemoteViewStyle_; }
    // The transfer mode on its button and menu.
    TTransferModeButton& TransferMode() const { return *transferMode_; }
    // The drags out of the pane and the drops on its list.
    TRemoteDrags& Drags() const { return *drags_; }
    TSiteTree& SiteTree() const { return *siteTree_; }
    TRemoteTree& RemoteTree() const { return *remoteTree_; }

    // The system's closed and open folder pictures, which the folder combo shows.
    int SystemFolderClosed = 0;
    int SystemFolderOpen = 0;

    // IRemoteListener: what the session shows in the pane (remote_pane_session.cpp).
    void ShowConnected(const QString& WindowCaption, const QString& FrameCaption) override;
    void ShowOffline(const QString& SiteName) override;
    void CheckServerMenuItem(int Index) override;
    bool SelectSiteNode(const QString& Name) override;
    void SetRemoteFolderCombo(const QString& Folder) override;
    void ShowListingAnimation(bool Show) override;
    void ShowRetrievingListing() override;
    void RemoteListChanged() override;
    void ShowRemoteListSummary() override;
    void SyncRemoteTree(const QString& Folder) override;
    void RemoteFolderCreated(const QString& Name) override;
    void RemoteItemRenamed(const QString& OldPath, const QString& NewPath) override;
    void RemoteFolderRemoved(const QString& Path) override;
    // The path the combo spells, with a trailing "/" ("" when it is empty).
    QString GetRemoteComboPath() const;

    // The list: the row of its focused item (-1: none), how many rows are selected, every row
    // selected, a rename of the focused entry. Its selection is the session's list model's.
    int FocusedRow() const;
    int SelCount() const;
    void SelectAll();
    void RenameFocused();
    // A real entry (not "..") is focused while a session is ready and no listing is fetched.
    bool EntryFocused() const;
    // Rows other than ".." are selected, and every one is a folder.
    bool OnlyFoldersSelected() const;
    // The view style (0 to 3), with its menu item checked; while a listing is fetched it is kept
    // for when the listing shows.
    void SetRemoteViewStyle(int Style);
    // The tree with its splitter handle shown or hidden.
    void ShowTree(bool Visible);
    // True while the list or the tree edits a label and Focus is inside it.
    bool LabelBeingEdited(const QWidget* Focus) const;
    // Focus is the tree or inside it.
    bool TreeHasFocus(const QWidget* Focus) const;
    // The list's view style and sort order from the settings, and back.
    void LoadSettings(const TFtpAppSettings& Settings);
    void SaveSettings(TFtpAppSettings& Settings) const;

    // Deletes the list's selected entries on the server after asking.
    void actToolbarRemoteDelExecute();

private:
    void CreateWidgets(TImageList& AppImages, TImageList& SystemImages);
    void BindList();
    void CreateRemoteActions();
    void BindRemoteUpdateRules();
    void lvRemoteDblClick();
    void lvRemoteColumnClick(int Column);
    void lvRemoteEdited(int Index, QString& NewName);
    void cbRemoteFoldersSelEndOk(int Index);
    void actToolbarRemoteCwdExecute();
    void actToolbarRemoteDirExecute();
    void actToolbarRemoteMkdExecute();
    void actToolbarRemotePropertiesExecute();

    // The system's large images, which the list shows in its icon style; they go after the list.
    std::unique_ptr<TImageList> systemImagesLarge_;
    TImageList& appImages_;
    TImageList& systemImages_;
    TSessionEngine& engine_;
    IStatusLine& status_;
    IRemotePaneHost& host_;
    TCommandTable* commands_ = nullptr;
    std::unique_ptr<TSiteTree> siteTree_;
    std::unique_ptr<TRemoteTree> remoteTree_;
    std::unique_ptr<TTransferModeButton> transferMode_;
    std::unique_ptr<TRemoteListSummary> summary_;
    std::unique_ptr<TRemoteDrags> drags_;
    std::unique_ptr<TDirResultBox> dirResultBox_;
    TPaneFrame* fraRemoteSite_;
    TToolBar* tbRemote_;
    TPTImageCombo* cbRemoteFolders_;
    QWidget* pnlRemoteView_;
    QSplitter* SplitterRemoteView_;
    TPTTreeView* tvRemote_;
    TRemoteListView* lvRemote_;
    QProgressBar* aviSearch_;
    QMenu* popRemote_ = nullptr;
    QMenu* popRemoteViewStyle_ = nullptr;
    // Last, so the widgets go first, while the rest of the pane is there for their hooks.
    std::unique_ptr<QWidget> pnlRemote_;
};
