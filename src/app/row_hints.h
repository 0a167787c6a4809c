// HookRowHints: the hint of the row under the pointer, shown as a list's tool tip.
#pragma once

#include "app/event_hook.h"
#include "platform/widgets/list_view.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <functional>

// Over each view of List (one per style), a tool tip shows HintAt's hint for the pointer's place
// in List's coordinates; an empty hint hides the tip.
inline void HookRowHints(TListView& List, std::function<QString(const QPoint& Pos)> HintAt)
{
    List.ForEachView([&List, HintAt = std::move(HintAt)](QAbstractItemView& View) {
        QWidget* viewport = View.viewport();
        new TEventHook(viewport, [&List, viewport, HintAt](QEvent* Event) {
            if (Event->type() != QEvent::ToolTip)
                return false;
            auto* help = static_cast<QHelpEvent*>(Event);
            const QString hint = HintAt(viewport->mapTo(&List, help->pos()));
            if (hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), hint, viewport);
            return true;
        });
    });
}
