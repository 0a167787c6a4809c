// The folder box over a pane's combo.
#include "app/dir_result_box.h"

#include "app/event_hook.h"
#include "app/layout_helpers.h"
#include "platform/graphics/image_list.h"
#include "shell/image_combo.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>

TDirResultBox::TDirResultBox(QWidget* Parent, const QString& Name, TPTCustomImageCombo* Combo, const TImageList& Images,
                             std::function<QString()> Folder)
    : combo_(Combo), images_(Images), folder_(std::move(Folder)), box_(Named(new QLineEdit(Parent), Name))
{
    box_->setReadOnly(true);
    box_->setFrame(false);
    box_->setFocusPolicy(Qt::NoFocus);
    new TEventHook(box_, [this](QEvent* Event) {
        if (Event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(Event)->button() != Qt::LeftButton)
            return false;
        combo_->showPopup();
        return true;
    });
    // Dropping the combo down uncovers it; closing it up shows its folder in the box again.
    Combo->OnDropDown = [box = box_](TObject*) { box->hide(); };
    Combo->OnCloseUp = [this](TObject*) { Show(); };
    // The combo moves and changes size with the pane and with the tool bar above it.
    new TEventHook(Combo, [this](QEvent* Event) {
        if (Event->type() == QEvent::Resize || Event->type() == QEvent::Move)
            Layout();
        return false;
    });
}

void TDirResultBox::Layout()
{
    const int imageWidth = images_.Width();
    QPalette palette = box_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Active, QPalette::Base));
    box_->setPalette(palette);
    box_->setAutoFillBackground(true);
    box_->setGeometry(combo_->x() + imageWidth + 7, combo_->y() + 3, combo_->contentsRect().width() - 3 * imageWidth,
                      combo_->height() - 6);
    box_->raise();
}

void TDirResultBox::Show()
{
    box_->setText(folder_());
    box_->setCursorPosition(0);
    Layout();
    box_->show();
}
