// TCustomToolBarFrm, its lists and CustomizeToolBar.
#include "app/toolbars/custom_tool_bar_frm.h"

#include "app/toolbars/tool_bar.h"
#include "app/toolbars/toolbar_layout.h"
#include "app/program_help.h"
#include "dialogs/designed_controls.h"
#include "platform/graphics/image_list.h"
#include "platform/menus/action_list.h"
#include "platform/widgets/action_button.h"
#include "platform/widgets/item_images.h"
#include "platform/widgets/label.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// Drags between the two list boxes carry this type. The payload is the source row written as
// decimal text.
const QString EntryMimeType = QStringLiteral("application/x-halyard-toolbar-entry");

// A caption as it reads: the access-key marks taken out.
QString PlainCaption(const QString& Caption)
{
    // An '&' followed by another character is dropped and that character kept, so "A&vailable"
    // reads "Available" and "R&&D" reads "R&D". A trailing '&' stays.
    QString plain;
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == QLatin1Char('&') && i + 1 < Caption.size())
            ++i;
        plain += Caption[i];
    }
    return plain;
}

// Each entry: the action's image 2 pixels from the left and its caption after it, both centred
// in a row 4 pixels higher than the images; the current list's last entry (the trailing
// separator) in grey.
class TEntryDelegate : public QStyledItemDelegate {
public:
    // The delegate is parented to its list, so it is freed with the list. GreyLast is true only
    // for the current-toolbar list.
    TEntryDelegate(TToolbarActionListBox* List, const TImageList* Images, bool GreyLast)
        : QStyledItemDelegate(List), list_(List), images_(Images), greyLast_(GreyLast)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Rows are the image height plus 4, so 16-pixel images give 20-pixel rows. The width comes
        // from the base hint.
        return {QStyledItemDelegate::sizeHint(Option, Index).width(), ImageSize().height() + 4};
    }

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem option = Option;
        initStyleOption(&option, Index);
        // Text and icon are cleared so the style draws only the background and the selection
        // highlight. The image and caption are drawn by hand below.
        option.text.clear();
        option.icon = QIcon();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &option, Painter, list_);
        const QRect row = Option.rect;
        const TAction* action = list_->EntryAction(Index.row());
        // A row with no action or no image shows only its caption, still offset by the image width
        // so all captions line up.
        const QPixmap image = action ? ItemImagePixmap(images_, action->ImageIndex, -1, false) : QPixmap();
        const QSize size = ImageSize();
        if (!image.isNull())
            Painter->drawPixmap(row.left() + 2, row.top() + (row.height() - size.height()) / 2, image);
        // Only the current list's last row is grey: the trailing separator, which cannot be
        // dragged, removed or moved.
        const bool grey = greyLast_ && Index.row() == list_->count() - 1;
        const QPalette::ColorRole role = (Option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        Painter->setPen(grey ? Option.palette.color(QPalette::Disabled, QPalette::Text) : Option.palette.color(role));
        // The caption starts 4 pixels past the image area; with 16-pixel images that is the row's
        // left edge plus 20.
        const QRect text(row.left() + size.width() + 4, row.top(), row.width() - size.width() - 4, row.height());
        Painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, Index.data().toString());
    }

private:
    // Without an image list, the layout assumes 16 by 16 images.
    QSize ImageSize() const { return images_ ? QSize(images_->Width(), images_->Height()) : QSize(16, 16); }

    TToolbarActionListBox* list_;
    const TImageList* images_;
    bool greyLast_;
};

} // namespace

TToolbarActionListBox::TToolbarActionListBox(QWidget* Parent) : QListWidget(Parent)
{
    // With a single selection, the dialog's commands work on currentRow. Drags are started by
    // mouseMoveEvent below with the entry type, not by the view.
    setSelectionMode(SingleSelection);
    setAcceptDrops(true);
    setDragDropMode(DragDrop);
}

TAction* TToolbarActionListBox::EntryAction(int Row) const
{
    const QListWidgetItem* entry = item(Row);
    // The action is kept in Qt::UserRole as a QObject pointer. A missing row, or an object that is
    // not a TAction, gives null.
    return entry ? qobject_cast<TAction*>(entry->data(Qt::UserRole).value<QObject*>()) : nullptr;
}

void TToolbarActionListBox::InsertEntry(int Row, TAction* Action)
{
    auto* entry = new QListWidgetItem(PlainCaption(Action->text()));
    entry->setData(Qt::UserRole, QVariant::fromValue<QObject*>(Action));
    // A row below 0 or beyond count appends, so -1 means append.
    insertItem(Row < 0 || Row > count() ? count() : Row, entry);
}

void TToolbarActionListBox::SelectFirst()
{
    if (count() > 0)
        setCurrentRow(0);
}

void TToolbarActionListBox::mousePressEvent(QMouseEvent* Event)
{
    QListWidget::mousePressEvent(Event);
    pressPos_ = Event->position().toPoint();
    // Only a left press on a row can start a drag, and CanDrag may veto the row by resetting it to
    // -1.
    pressRow_ = Event->button() == Qt::LeftButton ? indexAt(pressPos_).row() : -1;
    if (pressRow_ >= 0 && CanDrag && !CanDrag(pressRow_))
        pressRow_ = -1;
}

void TToolbarActionListBox::mouseMoveEvent(QMouseEvent* Event)
{
    // A drag starts only with the left button held, a row recorded, and the pointer at least
    // DragThreshold (Manhattan distance) from the press.
    if (!(Event->buttons() & Qt::LeftButton) || pressRow_ < 0 ||
        (Event->position().toPoint() - pressPos_).manhattanLength() < DragThreshold)
        return;
    auto* data = new QMimeData;
    data->setData(EntryMimeType, QByteArray::number(pressRow_));
    // The row is cleared before exec so that one press starts at most one drag; exec runs until
    // the drop ends.
    pressRow_ = -1;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void TToolbarActionListBox::dragEnterEvent(QDragEnterEvent* Event)
{
    // Only drags from a TToolbarActionListBox carrying the entry type are accepted, so other
    // widgets' drags are refused.
    if (qobject_cast<TToolbarActionListBox*>(Event->source()) && Event->mimeData()->hasFormat(EntryMimeType))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TToolbarActionListBox::dragMoveEvent(QDragMoveEvent* Event)
{
    // The same test is repeated on each move so the cursor shows no-drop over refused drags.
    if (qobject_cast<TToolbarActionListBox*>(Event->source()) && Event->mimeData()->hasFormat(EntryMimeType))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TToolbarActionListBox::dropEvent(QDropEvent* Event)
{
    auto* source = qobject_cast<TToolbarActionListBox*>(Event->source());
    if (!source || !Event->mimeData()->hasFormat(EntryMimeType)) {
        Event->ignore();
        return;
    }
    Event->acceptProposedAction();
    const int sourceRow = Event->mimeData()->data(EntryMimeType).toInt();
    // The drop row is the row under the cursor, or -1 below the last entry. The list moves nothing
    // itself; OnDropEntry decides what happens.
    const int row = indexAt(Event->position().toPoint()).row();
    if (OnDropEntry)
        OnDropEntry(source, sourceRow, row);
}

TCustomToolBarFrm::TCustomToolBarFrm(TComponent* AOwner, TToolBar& ToolBar, TActionList& Actions, const QString& Key,
                                     const QList<TAction*>& Defaults)
    : TStreamPositionFrm(AOwner, skRegistry, Key), toolBar_(ToolBar), actions_(Actions), defaults_(Defaults)
{
    SetBorderStyle(bsDialog);
    // The fixed client size matches the control rectangles below.
    SetClientSize(552, 262);
    setWindowTitle(QStringLiteral("Select Buttons"));

    Label1 = NewLabel(this, "Label1", QRect(8, 8, 170, 16), QStringLiteral("A&vailable toolbar buttons:"));
    lbAllToolbarActions = Designed(new TToolbarActionListBox(this), "lbAllToolbarActions", QRect(8, 26, 170, 228));
    Label2 = NewLabel(this, "Label2", QRect(286, 8, 170, 16), QStringLiteral("Current &toolbar buttons:"));
    lbCurrentToolbar = Designed(new TToolbarActionListBox(this), "lbCurrentToolbar", QRect(286, 26, 170, 228));
    // Buddies let each label's access key focus its list.
    Label1->setBuddy(lbAllToolbarActions);
    Label2->setBuddy(lbCurrentToolbar);
    lbAllToolbarActions->setItemDelegate(new TEntryDelegate(lbAllToolbarActions, ToolBar.Images, false));
    lbCurrentToolbar->setItemDelegate(new TEntryDelegate(lbCurrentToolbar, ToolBar.Images, true));
    // The current list's last row, the trailing separator, can never start a drag.
    lbCurrentToolbar->CanDrag = [this](int Row) { return Row != lbCurrentToolbar->count() - 1; };
    // Both lists pass drops to DropEntry with themselves as the target, so one method handles all
    // three directions.
    lbAllToolbarActions->OnDropEntry = [this](TToolbarActionListBox* Source, int SourceRow, int Row) {
        DropEntry(Source, SourceRow, lbAllToolbarActions, Row);
    };
    lbCurrentToolbar->OnDropEntry = [this](TToolbarActionListBox* Source, int SourceRow, int Row) {
        DropEntry(Source, SourceRow, lbCurrentToolbar, Row);
    };

    ActionList = new TActionList(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));
    // Each action's OnUpdate sets its enabled state from a predicate, so one
    // ActionList->UpdateActions refreshes every bound button.
    auto newAction = [this](const char* Name, const QString& Caption, std::function<void()> Execute,
                            std::function<bool()> Enabled) {
        auto* action = new TAction(Caption, ActionList);
        action->setObjectName(QLatin1String(Name));
        action->OnExecute = [Execute](TAction*) { Execute(); };
        action->OnUpdate = [Enabled](TAction* Sender) { Sender->setEnabled(Enabled()); };
        return action;
    };
    // Remove, Move Up and Move Down share this test: a current-list row other than the trailing
    // separator.
    const auto currentSelected = [this] { return CurrentEntrySelected(); };
    actCustomAdd = newAction("actCustomAdd", QStringLiteral("&Add ->"), [this] { actCustomAddExecute(); },
                             [this] { return lbAllToolbarActions->currentRow() >= 0; });
    actCustomRemove = newAction("actCustomRemove", QStringLiteral("<- &Remove"), [this] { actCustomRemoveExecute(); },
                                currentSelected);
    actCustomMoveUp = newAction("actCustomMoveUp", QStringLiteral("Move &Up"), [this] { MoveSelected(-1); },
                                currentSelected);
    actCustomMoveDown = newAction("actCustomMoveDown", QStringLiteral("Move &Down"), [this] { MoveSelected(1); },
                                  currentSelected);
    actCustomReset = newAction("actCustomReset", QStringLiteral("R&eset"), [this] { actCustomResetExecute(); },
                               [this] { return !defaults_.isEmpty(); });

    auto bound = [this](const char* Name, const QRect& Rect, TAction* Action) {
        // With mrNone these buttons leave the dialog open. Caption, enabled state and click come
        // from the bound action.
        auto* button = NewButton(*this, this, Name, Rect, {}, mrNone);
        BindButtonToAction(button, Action);
        return button;
    };
    btnAdd = bound("btnAdd", QRect(188, 90, 88, 25), actCustomAdd);
    btnRemove = bound("btnRemove", QRect(188, 122, 88, 25), actCustomRemove);
    // Close is the only button with mrOk; as the default button it also answers Enter.
    Button1 = NewButton(*this, this, "Button1", QRect(466, 26, 78, 25), QStringLiteral("&Close"), mrOk);
    Button1->setDefault(true);
    btnMoveUp = bound("btnMoveUp", QRect(466, 90, 78, 25), actCustomMoveUp);
    btnMoveDown = bound("btnMoveDown", QRect(466, 122, 78, 25), actCustomMoveDown);
    btnReset = bound("btnReset", QRect(466, 166, 78, 25), actCustomReset);
    Button3 = NewButton(*this, this, "Button3", QRect(466, 229, 78, 25), QStringLiteral("&Help"), mrNone);
    connect(Button3, &QPushButton::clicked, this, [] { OpenProgramHelp(); });

    // The lists are filled before UpdateActions so the predicates see real rows.
    FillLists();
    ActionList->UpdateActions();
}

void TCustomToolBarFrm::FillLists()
{
    lbCurrentToolbar->clear();
    lbAllToolbarActions->clear();
    QList<TAction*> onToolBar;
    // The current list shows each button with an action, in toolbar order, including the hidden
    // trailing separator.
    for (const TToolButton* button : toolBar_.Buttons()) {
        if (button->Action()) {
            lbCurrentToolbar->InsertEntry(-1, button->Action());
            onToolBar.append(button->Action());
        }
    }
    // Separators always stay in the available list, so any number can be added. Other actions
    // appear there only if they are not on the toolbar.
    for (TAction* action : actions_.Actions())
        if (action->Tag == SeparatorActionTag || !onToolBar.contains(action))
            lbAllToolbarActions->InsertEntry(-1, action);
    // Selecting the first rows gives Add and Remove a row to work on.
    lbCurrentToolbar->SelectFirst();
    lbAllToolbarActions->SelectFirst();
}

bool TCustomToolBarFrm::CurrentEntrySelected() const
{
    const int row = lbCurrentToolbar->currentRow();
    // The last row, the trailing separator, does not count as a selection.
    return row >= 0 && row < lbCurrentToolbar->count() - 1;
}

void TCustomToolBarFrm::actCustomAddExecute()
{
    const int from = lbAllToolbarActions->currentRow();
    TAction* action = lbAllToolbarActions->EntryAction(from);
    if (!action)
        return;
    // The new entry goes one row above the current row: with row 3 current it is inserted at 2,
    // and with row 0 or no selection (-1) it is inserted at 0.
    int target = lbCurrentToolbar->currentRow();
    if (target >= 1)
        --target;
    target = std::max(target, 0);
    lbCurrentToolbar->InsertEntry(target, action);
    // A separator is copied and stays available. Any other action moves out of the available list,
    // whose selection then goes to the row above, or to row 0.
    if (action->Tag != SeparatorActionTag) {
        delete lbAllToolbarActions->takeItem(from);
        if (lbAllToolbarActions->count() > 0)
            lbAllToolbarActions->setCurrentRow(std::max(from - 1, 0));
    }
    lbCurrentToolbar->setCurrentRow(target);
    // The toolbar is rebuilt after every change, so it follows the list while the dialog is open.
    RebuildToolBar();
}

void TCustomToolBarFrm::actCustomRemoveExecute()
{
    if (!CurrentEntrySelected())
        return;
    const int from = lbCurrentToolbar->currentRow();
    TAction* action = lbCurrentToolbar->EntryAction(from);
    // The returned entry goes one row above the available list's current row, clamped at 0, as in
    // Add.
    int target = lbAllToolbarActions->currentRow();
    if (target >= 1)
        --target;
    target = std::max(target, 0);
    // A removed separator is only dropped, since the available list already keeps one.
    if (action->Tag != SeparatorActionTag) {
        lbAllToolbarActions->InsertEntry(target, action);
        lbAllToolbarActions->setCurrentRow(target);
    }
    delete lbCurrentToolbar->takeItem(from);
    // The selection goes to the row above the removed one, or to row 0.
    lbCurrentToolbar->setCurrentRow(std::max(from - 1, 0));
    RebuildToolBar();
}

void TCustomToolBarFrm::MoveSelected(int Step)
{
    if (!CurrentEntrySelected())
        return;
    const int from = lbCurrentToolbar->currentRow();
    MoveEntry(from, from + Step);
}

void TCustomToolBarFrm::MoveEntry(int From, int To)
{
    // The trailing separator and the entry before it keep their places.
    if (To == From || To < 0 || To >= lbCurrentToolbar->count() - 2)
        return;
    // To is an index after the take, so moving row 1 down gives To 2 and the entry lands just
    // below its old neighbour.
    QListWidgetItem* entry = lbCurrentToolbar->takeItem(From);
    lbCurrentToolbar->insertItem(To, entry);
    lbCurrentToolbar->setCurrentRow(To);
    RebuildToolBar();
}

void TCustomToolBarFrm::actCustomResetExecute()
{
    RestoreToolBarButtons(toolBar_, defaults_);
    FillLists();
}

void TCustomToolBarFrm::DropEntry(TToolbarActionListBox* Source, int SourceRow, TToolbarActionListBox* Target, int Row)
{
    if (Source == lbAllToolbarActions && Target == lbCurrentToolbar) {
        lbAllToolbarActions->setCurrentRow(SourceRow);
        const int last = lbCurrentToolbar->count() - 1;
        // Add inserts one row above the current row, so dropping on row 2 selects row 3 and the
        // entry lands at 2. A drop below the rows selects the last row; with 5 rows it lands at 3,
        // before the trailing separator.
        lbCurrentToolbar->setCurrentRow(Row < 0 ? last : std::min(Row + 1, last));
        actCustomAddExecute();
    } else if (Source == lbCurrentToolbar && Target == lbCurrentToolbar) {
        // The trailing separator never moves. A drop below the rows targets count - 3, the highest
        // place MoveEntry accepts.
        if (SourceRow < lbCurrentToolbar->count() - 1)
            MoveEntry(SourceRow, Row < 0 ? lbCurrentToolbar->count() - 3 : Row);
    } else if (Source == lbCurrentToolbar && Target == lbAllToolbarActions) {
        // Dragging to the available list removes the entry; the drop row there is not used.
        lbCurrentToolbar->setCurrentRow(SourceRow);
        actCustomRemoveExecute();
    }
    // A drop inside the available list changes nothing, but enabled states are still refreshed.
    ActionList->UpdateActions();
}

void TCustomToolBarFrm::RebuildToolBar()
{
    QList<TAction*> entries;
    // Every row, including the trailing separator, becomes a toolbar action in list order.
    for (int row = 0; row < lbCurrentToolbar->count(); ++row)
        entries.append(lbCurrentToolbar->EntryAction(row));
    SetToolBarButtons(toolBar_, entries);
    ActionList->UpdateActions();
}

void CustomizeToolBar(TToolBar& ToolBar, TActionList& Actions, const QString& Key, const QList<TAction*>& Defaults)
{
    // The form lives on the stack and ShowModal blocks until it closes. Changes were already
    // applied to the toolbar as they were made, so nothing is copied back afterwards.
    TCustomToolBarFrm form(nullptr, ToolBar, Actions, Key, Defaults);
    form.ShowModal();
}
