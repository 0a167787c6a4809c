// TRemoteDrags: the drags of the remote pane: remote entries (from the list or a folder of the
// tree) dragged onto the local pane, which downloads them into the local pane's folder, or onto
// another target; the local list's entries and other programs' files dropped on the list, which
// uploads them; and the listing of a folder before a download.
#pragma once

#include "app/pane_drags.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IRemotePaneHost;
class QWidget;
class TDropFileTarget;
class TRemotePane;
class TSessionEngine;

// Made with the pane's widgets; RunCommand runs a window command by its action's name. GUI thread
// only.
class TRemoteDrags : public IRemoteDragSource {
public:
    TRemoteDrags(TRemotePane& Pane, TSessionEngine& Engine, ILocalDragSource& LocalDrags, IRemotePaneHost& Host,
                 std::function<void(const QString&)> RunCommand);
    ~TRemoteDrags() override;

    // A drag of the remote list dropped on Target runs Drop.
    void AcceptListDrags(QWidget& Target, std::function<void()> Drop);
    // Takes files dropped from other programs on the list.
    TDropFileTarget* DropFileTarget() const { return DropFileTarget_.get(); }

    // IRemoteDragSource.
    bool CanDownloadDrag(const QString& Source) const override;
    void DownloadDrag(const QString& Source) override;
    // What the list takes: its own drag and the local pane's (Source names the control dragged
    // from).
    bool lvRemoteDragOver(const QString& Source) const;
    // The local list's selection dropped on the list (Pos in its coordinates): uploaded into the
    // folder of the row dropped on, else into the current folder.
    void lvRemoteDragDrop(const QPoint& Pos);
    // Files dropped from another program on the list: uploaded into the current remote folder;
    // without a session the connect command runs instead, while a request runs nothing.
    void DropFileTargetDrop(const QStringList& Files);
    // Starts a drag of remote entries from Source (the list or the tree).
    void StartRemoteDrag(QWidget* Source);
    static constexpr int RemoteDragThreshold = 20;
    // When Folder is not the current remote folder: changes to it, and the end of its listing
    // runs Then; true then, false otherwise.
    bool ListRemoteFolderFirst(const QString& Folder, std::function<void()> Then);

private:
    void BindRemoteDrag();
    void BindFileDrops();

    TRemotePane& pane_;
    TSessionEngine& engine_;
    ILocalDragSource& localDrags_;
    IRemotePaneHost& host_;
    std::function<void(const QString&)> runCommand_;
    std::unique_ptr<TDropFileTarget> DropFileTarget_;
    // Where the left button went down on the list, for the start of a drag ((-1, -1): none).
    QPoint remoteDragStart_{-1, -1};
};
