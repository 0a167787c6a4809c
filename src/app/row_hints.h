// HookRowHints: the hint of the row under the pointer, shown as a list's tool tip.
#pragma once

#include "app/event_hook.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <functional>
#include <initializer_list>

// Over each of Views (the styles of List), a tool tip shows HintAt's hint for the pointer's place
// in List's coordinates; an empty hint hides the tip.
inline void HookRowHints(QWidget& List, std::initializer_list<QAbstractItemView*> Views,
                         std::function<QString(const QPoint& Pos)> HintAt)
{
    for (QAbstractItemView* view : Views) {
        QWidget* viewport = view->viewport();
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
    }
}
