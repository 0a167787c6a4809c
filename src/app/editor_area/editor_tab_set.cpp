// TTabSetEdit.
#include "app/editor_area/editor_tab_set.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <vector>

// The lines of the tab set: names and objects here, the tabs on the bar follow them.
class TTabSetEdit::TTabList : public TStrings {
public:
    // The list reaches its bar through this reference to keep the tabs in step with its lines; the
    // bar owns the list through tabs_.
    explicit TTabList(TTabSetEdit& Bar) : bar_(Bar) {}

    int Count() const override { return int(names_.size()); }
    // The name, a null object and the tab go in at Index. The syncing_ flag keeps the
    // currentChanged signal that insertTab may raise from reaching SetTabIndex, so no OnChange
    // runs.
    void Insert(int Index, const QString& S) override
    {
        names_.insert(names_.begin() + Index, S);
        objects_.insert(objects_.begin() + Index, nullptr);
        bar_.syncing_ = true;
        bar_.insertTab(Index, S);
        bar_.syncing_ = false;
        // A tab inserted at or before the current one pushes it right, and tabIndex_ follows it:
        // with current 2, an insert at 1 makes it 3. With no current tab (-1), it stays -1.
        if (Index <= bar_.tabIndex_)
            ++bar_.tabIndex_;
        // insertTab may have moved the bar's own current index, so it is set back to tabIndex_.
        bar_.SyncCurrent();
    }
    void Delete(int Index) override
    {
        names_.erase(names_.begin() + Index);
        objects_.erase(objects_.begin() + Index);
        bar_.syncing_ = true;
        bar_.removeTab(Index);
        bar_.syncing_ = false;
        // A tab removed before the current one shifts it left. Removing the current tab leaves its
        // index on the next tab, or moves it to the new last tab: with three tabs and current 2,
        // deleting 2 gives 1. Removing the only tab gives -1.
        if (Index < bar_.tabIndex_ || bar_.tabIndex_ >= Count())
            --bar_.tabIndex_;
        bar_.SyncCurrent();
    }
    void Clear() override
    {
        // Deleting from the end leaves no tab before the current one to shift, so tabIndex_ stays
        // put until its own tab goes, and it ends at -1.
        while (Count() > 0)
            Delete(Count() - 1);
    }

protected:
    QString Get(int Index) const override { return names_.at(std::size_t(Index)); }
    void Put(int Index, const QString& S) override
    {
        names_.at(std::size_t(Index)) = S;
        // The new text may change the tab's width; Refresh lays the bar out again.
        bar_.setTabText(Index, S);
    }
    TObject* GetObject(int Index) const override { return objects_.at(std::size_t(Index)); }
    void PutObject(int Index, TObject* AObject) override { objects_.at(std::size_t(Index)) = AObject; }

private:
    TTabSetEdit& bar_;
    std::vector<QString> names_;
    std::vector<TObject*> objects_;
};

TTabSetEdit::TTabSetEdit(QWidget* Parent) : QTabBar(Parent), tabs_(std::make_unique<TTabList>(*this))
{
    setShape(QTabBar::RoundedSouth);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    // Changes the bar makes to its current index by itself go through SetTabIndex, and so through
    // OnChange. Changes made while syncing_ is set do not.
    connect(this, &QTabBar::currentChanged, this, [this](int Index) {
        if (!syncing_)
            SetTabIndex(Index);
    });
}

TTabSetEdit::~TTabSetEdit() = default;

TStrings& TTabSetEdit::Tabs() const
{
    return *tabs_;
}

void TTabSetEdit::SetTabIndex(int Tab)
{
    // Only -1 (no tab) through Count() - 1 are taken. A repeated index returns here before
    // OnChange, so the handlers run only on a real change.
    if (Tab == tabIndex_ || Tab < -1 || Tab >= tabs_->Count())
        return;
    if (OnChange)
        OnChange(Tab);
    tabIndex_ = Tab;
    // With -1, SyncCurrent leaves the bar's own current index as it was. paintEvent reads
    // tabIndex_, so update() repaints the new selection.
    SyncCurrent();
    update();
    if (OnChanged)
        OnChanged();
}

void TTabSetEdit::SyncCurrent()
{
    if (tabIndex_ < 0 || tabIndex_ == currentIndex())
        return;
    syncing_ = true;
    setCurrentIndex(tabIndex_);
    syncing_ = false;
}

void TTabSetEdit::Refresh()
{
    // Setting the icon size marks the bar's layout for a new pass.
    setIconSize(iconSize());
    update();
}

QSize TTabSetEdit::tabSizeHint(int Index) const
{
    // Each tab is one line of the font plus 6 pixels high. Without OnMeasureTab, the width is
    // QTabBar's own.
    const int height = fontMetrics().height() + 6;
    const int width = OnMeasureTab ? OnMeasureTab(Index) : QTabBar::tabSizeHint(Index).width();
    return {width, height};
}

void TTabSetEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    for (int i = 0; i < count(); ++i) {
        const QRect rect = tabRect(i);
        // A tab without a valid rectangle gets no drawing.
        if (!rect.isValid())
            continue;
        const bool selected = i == tabIndex_;
        // The selected tab joins the editor above it; the others lie behind it.
        painter.fillRect(rect, colours.color(selected ? QPalette::Base : QPalette::Button));
        // Every tab gets its right and bottom edges. Only tabs that are not selected get a top
        // edge, so the selected tab stays open toward the editor.
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        if (!selected)
            painter.drawLine(rect.topLeft(), rect.topRight());
        // Saving and restoring the painter keeps pen and font changes made by OnDrawTab out of the
        // next tab's frame.
        painter.save();
        if (OnDrawTab)
            OnDrawTab(painter, i, rect, selected);
        else
            painter.drawText(rect, Qt::AlignCenter, tabs_->Strings(i));
        painter.restore();
    }
}

void TTabSetEdit::mousePressEvent(QMouseEvent* Event)
{
    // OnMouseDown sees every press, before any selection.
    if (OnMouseDown)
        OnMouseDown(Event);
    // A left press selects through SetTabIndex and never reaches QTabBar. A left press outside
    // every tab does nothing. Other buttons get QTabBar's handling.
    if (Event->button() == Qt::LeftButton) {
        const int tab = tabAt(Event->position().toPoint());
        if (tab >= 0)
            SetTabIndex(tab);
        return;
    }
    QTabBar::mousePressEvent(Event);
}

bool TTabSetEdit::event(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip && OnHint) {
        auto* help = static_cast<QHelpEvent*>(Event);
        const int tab = tabAt(help->pos());
        if (tab >= 0)
            QToolTip::showText(help->globalPos(), OnHint(tab), this, tabRect(tab));
        else
            QToolTip::hideText();
        // With OnHint set, every tooltip event is taken here, over a tab or not. Without OnHint,
        // QTabBar shows its own.
        return true;
    }
    return QTabBar::event(Event);
}
