// TToolBar and TToolButton.
#include "app/toolbars/tool_bar.h"

#include "platform/graphics/image_list.h"
#include "platform/menus/action_list.h"
#include "platform/widgets/action_button.h"
#include "platform/widgets/item_images.h"

#include <QEvent>
#include <QMenu>
#include <QStyleOption>
#include <QStylePainter>
#include <algorithm>

TToolButton::TToolButton(TToolBar& Owner) : owner_(Owner)
{
    // NoFocus keeps a click on a button from taking focus from the widget that holds it.
    setFocusPolicy(Qt::NoFocus);
}

void TToolButton::SetAction(TAction* Action)
{
    action_ = Action;
    // Caption, enabled state and the click; the rest follows below.
    BindButtonToAction(this, Action);
    // changed re-syncs the tool tip, check state and image. destroyed clears action_, so
    // FollowAction stops following a deleted action.
    connect(Action, &QAction::changed, this, &TToolButton::FollowAction);
    connect(Action, &QObject::destroyed, this, [this] { action_ = nullptr; });
    FollowAction();
}

void TToolButton::FollowAction()
{
    if (!action_)
        return;
    setToolTip(action_->toolTip());
    setCheckable(action_->isCheckable());
    setChecked(action_->isChecked());
    const QPixmap image = ItemImagePixmap(owner_.Images, action_->ImageIndex, -1, false);
    // A separator shows no icon even if its action has an image.
    setIcon(image.isNull() || style_ == tbsSeparator ? QIcon() : QIcon(image));
    if (owner_.Images)
        setIconSize(QSize(owner_.Images->Width(), owner_.Images->Height()));
    // A new caption may need another width.
    if (owner_.ShowCaptions())
        ApplyLook();
}

void TToolButton::SetStyle(TToolButtonStyle Value)
{
    style_ = Value;
    // A drop-down button gets a separate arrow that opens its menu. Other buttons use the delayed
    // popup.
    setPopupMode(Value == tbsDropDown ? MenuButtonPopup : DelayedPopup);
    FollowAction();
    ApplyLook();
}

void TToolButton::SetDropdownMenu(QMenu* Menu)
{
    setMenu(Menu);
}

bool TToolButton::Shown() const
{
    // entry_ is the toolbar action that addWidget returned. Visibility goes through it, so a
    // hidden button takes no room on the bar.
    return entry_ && entry_->isVisible();
}

void TToolButton::SetShown(bool Value)
{
    if (entry_)
        entry_->setVisible(Value);
}

void TToolButton::ApplyLook()
{
    setAutoRaise(owner_.Flat());
    setToolButtonStyle(owner_.ShowCaptions() ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // Height, width and flatness all come from the owner, so each TToolBar setter reapplies the
    // look to every button.
    setFixedHeight(owner_.ButtonHeight());
    if (style_ == tbsSeparator) {
        setFixedWidth(SeparatorWidth);
    } else if (owner_.ShowCaptions()) {
        // The picture with the caption under it: as wide as the caption needs, at least the
        // tool bar's button width.
        setFixedWidth(std::max(owner_.ButtonWidth(), QToolButton::sizeHint().width()));
    } else {
        setFixedWidth(owner_.ButtonWidth());
    }
}

bool TToolButton::event(QEvent* Event)
{
    // Hints off: the button shows no tool tip.
    if (Event->type() == QEvent::ToolTip && (!owner_.ShowHint() || style_ == tbsSeparator)) {
        // Returning true after ignoring the event consumes the ToolTip event, so the base class
        // never shows a tip.
        Event->ignore();
        return true;
    }
    return QToolButton::event(Event);
}

void TToolButton::paintEvent(QPaintEvent* Event)
{
    if (style_ != tbsSeparator) {
        QToolButton::paintEvent(Event);
        return;
    }
    // A separator paints the style's toolbar-separator primitive instead of a button face.
    QStylePainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    painter.drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, option);
}

TToolBar::TToolBar(QWidget* Parent) : QToolBar(Parent)
{
    setMovable(false);
    setFloatable(false);
}

TToolBar::~TToolBar()
{
    DestroyButtons();
}

TToolButton* TToolBar::AddButton()
{
    auto* button = new TToolButton(*this);
    // entry_ must be set before ApplyLook and before any SetShown call on this button.
    button->entry_ = addWidget(button);
    button->ApplyLook();
    buttons_.push_back(button);
    return button;
}

void TToolBar::DestroyButtons()
{
    // Buttons are taken off the back of buttons_ one by one, so the list shrinks as they are
    // freed.
    while (!buttons_.empty()) {
        TToolButton* button = buttons_.back();
        buttons_.pop_back();
        // A drop-down's menu is stored in its action's HelpContext, so AddActionButton can find it
        // again when the bar is rebuilt.
        if (QMenu* menu = button->DropdownMenu(); menu && button->Action())
            button->Action()->HelpContext = menu;
        // The entry owns the button: removing it frees both.
        delete button->entry_;
    }
}

void TToolBar::SetFlat(bool Value)
{
    flat_ = Value;
    ApplyLook();
}

void TToolBar::SetShowCaptions(bool Value)
{
    showCaptions_ = Value;
    ApplyLook();
}

void TToolBar::SetToolbarVisible(bool Value)
{
    // visible_ is kept so the setting can be read back and saved.
    visible_ = Value;
    Container()->setVisible(Value);
}

void TToolBar::SetButtonHeight(int Value)
{
    buttonHeight_ = Value;
    ApplyLook();
}

void TToolBar::SetButtonWidth(int Value)
{
    buttonWidth_ = Value;
    ApplyLook();
}

void TToolBar::ApplyLook()
{
    for (TToolButton* button : buttons_)
        button->ApplyLook();
}
