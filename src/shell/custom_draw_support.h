// TPTCustomDrawSupport: what the program's list and tree views share on top of the class
// library's view TView: custom drawing through a wrapper of the last notification, the control's
// menu and the context-menu requests of mouse and keyboard, and where menus are handed on to be
// shown. TItem is the view's item (the list's) or node (the tree's), TDraw the custom-draw
// wrapper of its kind.
#pragma once

#include "shell/custom_draw.h"
#include "shell/custom_draw_delegate.h"
#include "shell/menu_keys.h"

#include "platform/rtl/events.h"
#include "platform/rtl/exception.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

// The class library's pop-up menu (shown through the popup-menu service).
class TPopupMenu;

template <class TView, class TItem, class TDraw> class TPTCustomDrawSupport : public TView {
public:
    // The control's own menu (not owned).
    TPopupMenu* PopupMenu = nullptr;

    // The item pre-paint stage only.
    std::function<void(TObject* aSender, TPTCustomDraw* aCD, TItem* aItem)> OnPTCustomDraw;
    // Every stage (the control's pre-paint with no item).
    std::function<void(TObject* aSender, TPTCustomDraw* aCD, TItem* aItem)> OnPTCustomDrawEx;
    // Where the control hands a menu to be shown at ScreenPos, with the control as its popup
    // component: the popup-menu service connects here.
    std::function<void(TObject* Sender, TPopupMenu* Menu, const QPoint& ScreenPos)> OnShowPopupMenu;

protected:
    // NotifyItemsAlways: the control's pre-paint stage asks for the items' notifications even
    // when no handler wants them (the list does, the tree only for handlers).
    TPTCustomDrawSupport(QWidget* Parent, bool NotifyItemsAlways) : TView(Parent), notifyItemsAlways_(NotifyItemsAlways)
    {
    }

    virtual bool HasCustomDraw() const { return bool(OnPTCustomDraw) || bool(OnPTCustomDrawEx); }

    // Runs the handlers for one notification (Item null at the control's stage) and writes the
    // answer into Result: OnPTCustomDrawEx gets a new wrapper, OnPTCustomDraw (at the item
    // pre-paint stage) the same or a new one, then the wrapper writes the answer.
    virtual void ItemCustomDraw(TCustomDrawNotification& Notification, int& Result, TItem* Item)
    {
        if (OnPTCustomDrawEx)
            Fire(OnPTCustomDrawEx, this, &NewCustomDraw(Notification, Result), Item);
        if (OnPTCustomDraw && Notification.DrawStage == CDDS_ITEMPREPAINT)
            Fire(OnPTCustomDraw, this, customDraw_ ? customDraw_.get() : &NewCustomDraw(Notification, Result), Item);
        if (customDraw_)
            customDraw_->Apply();
        if (Notification.DrawStage == CDDS_PREPAINT && (notifyItemsAlways_ || HasCustomDraw()))
            Result |= CDRF_NOTIFYITEMDRAW;
    }

    // Makes the wrapper of this notification, kept until the next one or the end of the paint
    // (for descendants that fire events of their own with it).
    TPTCustomDraw& NewCustomDraw(TCustomDrawNotification& Notification, int& Result)
    {
        customDraw_ = std::make_unique<TDraw>(this->font(), Notification, Result);
        return *customDraw_;
    }

    // A delegate (owned by the control) that paints the rows after their custom draw; ItemOf
    // finds the item of a model index.
    QAbstractItemDelegate* MakeCustomDrawDelegate(std::function<TItem*(const QModelIndex& Index)> ItemOf)
    {
        return new TCustomDrawDelegate(
            this, [this] { return HasCustomDraw(); },
            [this, ItemOf = std::move(ItemOf)](TCustomDrawNotification& Notification, const QModelIndex& Index) {
                return CustomDraw(Notification, ItemOf(Index));
            });
    }

    // The menu asked for from the keyboard, and by the mouse at Pos (MenuOrigin's coordinates).
    virtual void ShowKeyboardMenu() = 0;
    virtual void ShowMouseMenu(const QPoint& Pos) = 0;
    // The widget whose coordinates menu points are in: the control itself unless it says other.
    virtual QWidget& MenuOrigin() { return *this; }

    // Hands Menu (when there is one) on to be shown at Pos (MenuOrigin's coordinates).
    void PopUp(TPopupMenu* Menu, const QPoint& Pos)
    {
        if (Menu)
            Fire(OnShowPopupMenu, this, Menu, MenuOrigin().mapToGlobal(Pos));
    }

    void PaintStage(QWidget* Viewport, bool Begin) override
    {
        customDraw_.reset();
        if (!Begin || !OnPTCustomDrawEx)
            return;
        // The control's pre-paint notification, for OnPTCustomDrawEx; the wrapper goes after the
        // paint, as it draws through it.
        QPainter painter(Viewport);
        TCustomDrawNotification notification{&painter, CDDS_PREPAINT, Viewport->rect(), this->font(), clWindowText,
                                             clWindow};
        CustomDraw(notification, nullptr);
        customDraw_.reset();
    }

    // A context-menu event: the keyboard's menu or the mouse's, at the event's point.
    void contextMenuEvent(QContextMenuEvent* Event) override
    {
        Event->accept();
        AtBoundary([&] {
            if (Event->reason() == QContextMenuEvent::Keyboard)
                ShowKeyboardMenu();
            else
                ShowMouseMenu(Event->pos());
        });
    }

    // The menu key alone or Shift+F10 shows the keyboard's menu.
    void keyPressEvent(QKeyEvent* Event) override
    {
        if (!IsContextMenuKey(*Event)) {
            TView::keyPressEvent(Event);
            return;
        }
        Event->accept();
        AtBoundary([this] { ShowKeyboardMenu(); });
    }

private:
    // One notification: the previous wrapper goes, the control's item custom draw runs.
    int CustomDraw(TCustomDrawNotification& Notification, TItem* Item)
    {
        customDraw_.reset();
        int result = CDRF_DODEFAULT;
        ItemCustomDraw(Notification, result, Item);
        return result;
    }

    bool notifyItemsAlways_;
    std::unique_ptr<TPTCustomDraw> customDraw_;
};
