// The folder box over a pane's combo.
#include "app/dir_result_box.h"

#include "app/event_hook.h"
#include "app/layout_helpers.h"
#include "shell/image_combo.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>

QLineEdit* CreateDirResultBox(QWidget* Parent, const QString& Name, TPTCustomImageCombo* Combo,
                              std::function<void()> OnClick, std::function<void()> OnComboMoved,
                              std::function<void()> OnCloseUp)
{
    auto* box = Named(new QLineEdit(Parent), Name);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::NoFocus);
    new TEventHook(box, [OnClick = std::move(OnClick)](QEvent* Event) {
        if (Event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(Event)->button() != Qt::LeftButton)
            return false;
        OnClick();
        return true;
    });
    // Dropping the combo down uncovers it; closing it up shows its folder in the box again.
    Combo->OnDropDown = [box](TObject*) { box->hide(); };
    Combo->OnCloseUp = [OnCloseUp = std::move(OnCloseUp)](TObject*) { OnCloseUp(); };
    // The combo moves and changes size with the pane and with the tool bar above it.
    new TEventHook(Combo, [OnComboMoved = std::move(OnComboMoved)](QEvent* Event) {
        if (Event->type() == QEvent::Resize || Event->type() == QEvent::Move)
            OnComboMoved();
        return false;
    });
    return box;
}

void PlaceDirResultBox(QLineEdit* Box, const TPTCustomImageCombo* Combo, int ImageWidth)
{
    QPalette palette = Box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Active, QPalette::Base));
    Box->setPalette(palette);
    Box->setAutoFillBackground(true);
    Box->setGeometry(Combo->x() + ImageWidth + 7, Combo->y() + 3, Combo->contentsRect().width() - 3 * ImageWidth,
                     Combo->height() - 6);
    Box->raise();
}
