// Drags of remote entries within the window (from the remote list or a folder of the remote
// tree onto the local pane, the remote list or the editor), and what each pane asks of the other
// about a drag between them.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

// The format of a drag of remote entries: it holds the object name of the control dragged from;
// the entries themselves are the remote list's selection or the remote tree's selected folder.
extern const QString RemoteItemsFormat;

// Sees the drags of remote entries over a set of targets before the targets' own drop handling
// (which takes files dropped from other programs): Over tells whether the control named by the
// drag may drop there, Drop takes the drop (Pos in the target's coordinates).
class TRemoteItemsDropHook : public QObject {
public:
    using TOver = std::function<bool(const QString& Source)>;
    using TDrop = std::function<void(const QString& Source, QWidget* Target, const QPoint& Pos)>;

    TRemoteItemsDropHook(QObject* Owner, std::initializer_list<QWidget*> Targets, TOver Over, TDrop Drop);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The target Watched belongs to (itself or one of its parts); null for none.
    QWidget* TargetOf(QObject* Watched) const;

    std::vector<QWidget*> targets_;
    TOver over_;
    TDrop drop_;
};

// What the local pane asks of the remote pane when remote entries are dropped on it.
class IRemoteDragSource {
public:
    virtual ~IRemoteDragSource() = default;
    // The control named Source offers entries to download: the remote list, or the remote tree
    // while a folder node is selected.
    virtual bool CanDownloadDrag(const QString& Source) const = 0;
    // Downloads the entries dragged from Source into the local pane's folder.
    virtual void DownloadDrag(const QString& Source) = 0;
};

// What the remote pane asks of the local pane about drags onto the remote list.
class ILocalDragSource {
public:
    virtual ~ILocalDragSource() = default;
    // Name is the object name of the local list or the local tree.
    virtual bool IsLocalDragSource(const QString& Name) const = 0;
    // The local list's own drag of its entries is running.
    virtual bool LocalDragRunning() const = 0;
};
