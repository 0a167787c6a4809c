// TAction and TActionList.
#include "platform/menus/action_list.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <utility>

TAction::TAction(const QString& Caption, TActionList* List) : QAction(Caption, List)
{
    connect(this, &QAction::triggered, this, [this] {
        if (OnExecute)
            OnExecute(this);
    });
    if (List)
        List->Add(this);
}

void TAction::Update()
{
    if (OnUpdate)
        OnUpdate(this);
}

namespace {

// Watches every event of the program for the action lists: the first event after a pass starts
// the wait of UpdateInterval, after which every list updates its actions; a menu about to show
// updates them at once. The events a pass itself causes start no wait, so a pass that changes
// nothing is the last until something else happens.
class TActionUpdates final : public QObject {
public:
    // Made with the first list; owned by the application, so it goes before Qt does.
    static TActionUpdates& Instance()
    {
        if (!instance_)
            instance_ = new TActionUpdates(QCoreApplication::instance());
        return *instance_;
    }
    // Null once the application let it go.
    static TActionUpdates* Existing() { return instance_; }

    void Add(TActionList* List) { lists_.append(List); }
    void Remove(TActionList* List) { lists_.removeAll(List); }

    // Runs every list's update pass now.
    void UpdateAll()
    {
        wait_.stop();
        const bool outer = !std::exchange(updating_, true);
        const QList<QPointer<TActionList>> lists(lists_.begin(), lists_.end()); // a pass may add or free lists
        for (const QPointer<TActionList>& list : lists) {
            if (list)
                list->UpdateActions();
        }
        if (outer)
            updating_ = false;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show && Watched->inherits("QMenu"))
            UpdateAll();
        else if (!updating_ && !wait_.isActive() && Watched != &wait_)
            wait_.start();
        return false;
    }

private:
    explicit TActionUpdates(QObject* Parent) : QObject(Parent)
    {
        wait_.setSingleShot(true);
        wait_.setInterval(TActionList::UpdateInterval);
        connect(&wait_, &QTimer::timeout, this, &TActionUpdates::UpdateAll);
        // Qt drops the filter when it goes.
        QCoreApplication::instance()->installEventFilter(this);
        wait_.start();
    }

    static inline QPointer<TActionUpdates> instance_;
    QList<TActionList*> lists_;
    QTimer wait_;
    bool updating_ = false;
};

} // namespace

TActionList::TActionList(QObject* Parent) : QObject(Parent)
{
    TActionUpdates::Instance().Add(this);
}

TActionList::~TActionList()
{
    if (TActionUpdates* updates = TActionUpdates::Existing())
        updates->Remove(this);
}

void TActionList::Add(TAction* Action)
{
    if (!actions_.contains(Action)) {
        actions_.append(Action);
        connect(Action, &QObject::destroyed, this, [this, Action] { actions_.removeAll(Action); });
    }
}

void TActionList::UpdateActions()
{
    const QList<TAction*> actions = actions_; // a handler may add or free actions
    for (TAction* action : actions)
        action->Update();
}
