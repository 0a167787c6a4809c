// The hook that takes drags of remote entries on its targets.
#include "app/pane_drags.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

// A drag carries this format only when it was started by this program's remote views.
const QString RemoteItemsFormat = QStringLiteral("application/x-tarnwick-remote-items");

TRemoteItemsDropHook::TRemoteItemsDropHook(QObject* Owner, std::initializer_list<QWidget*> Targets, TOver Over,
                                           TDrop Drop)
    : QObject(Owner), targets_(Targets), over_(std::move(Over)), drop_(std::move(Drop))
{
    for (QWidget* target : targets_)
        target->setAcceptDrops(true);
    // The filter is installed on the whole application, so it sees events sent to the targets'
    // child widgets, such as a view's viewport, before they handle them.
    qApp->installEventFilter(this);
}

bool TRemoteItemsDropHook::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    // Drag enter, drag move and drop are examined; every other event, drag leave included, passes
    // on untouched.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // The cast is sound because Qt's drag enter and drag move events derive from QDropEvent.
    auto* drop = static_cast<QDropEvent*>(Event);
    QWidget* target = TargetOf(Watched);
    // Other formats, such as files from other programs, go on to the widget's own drop handling.
    if (!target || !drop->mimeData()->hasFormat(RemoteItemsFormat))
        return false;
    const QString source = QString::fromUtf8(drop->mimeData()->data(RemoteItemsFormat));
    // A drag that is refused is ignored and consumed, so the widget's own handler cannot accept it
    // either.
    if (!over_(source)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Enter and move only accept the drag; the drop callback runs on the drop itself.
    if (type == QEvent::Drop)
        drop_(source, target, static_cast<QWidget*>(Watched)->mapTo(target, drop->position().toPoint()));
    return true;
}

QWidget* TRemoteItemsDropHook::TargetOf(QObject* Watched) const
{
    auto* widget = qobject_cast<QWidget*>(Watched);
    // The first target that is the widget or contains it wins.
    for (QWidget* target : targets_)
        if (widget && (widget == target || target->isAncestorOf(widget)))
            return target;
    return nullptr;
}
