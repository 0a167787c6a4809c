// TRemoteListView.
#include "app/remote_pane/remote_list_view.h"

#include "app/app_images.h"
#include "session/remote_list_model.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTreeView>
#include <vector>

TRemoteListView::TRemoteListView(const TRemoteListModel& Model, std::function<void(const std::vector<int>&, int)> Select,
                                 TImageList& AppImages, QWidget* Parent)
    : TPTListView(Parent), model_(Model), select_(std::move(Select)), appImages_(AppImages)
{
    setObjectName(QStringLiteral("lvRemote"));
    Name = objectName();
    SetMultiSelect(true);
    // A row is renamed from F2 or the menu only: a second click on a selected row selects it.
    SetEditOnClick(false);
    // The columns go in as 0 Name, 1 Size, 2 Type, 3 Modified, the numbers ItemText switches on.
    for (const auto& [caption, width, alignment] :
         {std::tuple{"Name", 180, taLeftJustify}, {"Size", 80, taRightJustify}, {"Type", 120, taLeftJustify},
          {"Modified", 120, taLeftJustify}}) {
        TListColumn column;
        column.Caption = QString::fromLatin1(caption);
        column.Width = width;
        column.Alignment = alignment;
        AddColumn(column);
    }
    // The views share one selection model.
    QItemSelectionModel* selection = ReportView()->selectionModel();
    // A move of the current row alone also hands over, so the session sees the focused row even
    // when the selection itself is unchanged.
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { HandOverSelection(); });
    connect(selection, &QItemSelectionModel::currentChanged, this, [this] { HandOverSelection(); });
}

void TRemoteListView::ModelChanged()
{
    // Coming out of the placeholder display there is no real selection to keep: the parked style
    // comes back and the rows are rebuilt at the model's count.
    if (retrieving_) {
        EndRetrieving();
        ResetItems(model_.Count());
        update();
        return;
    }
    // The list shows a changed model at the next frame; until then its rows read the changed
    // model by their numbers, so the rows the user chose in between keep their numbers.
    std::vector<int> selected;
    // Example: rows 3 and 7 selected, focus on 7, and the model shrinks to 6 rows. Row 3 stays
    // selected, while row 7 and the focus are dropped.
    for (TListItem* item : SelectedItems())
        selected.push_back(item->Index());
    const TListItem* focused = ItemFocused();
    const int focusedRow = focused ? focused->Index() : -1;
    ResetItems(model_.Count());
    for (int row : selected)
        if (row < Count())
            Item(row)->SetSelected(true);
    if (focusedRow >= 0 && focusedRow < Count())
        SetItemFocused(Item(focusedRow));
    update();
}

void TRemoteListView::ShowRetrieving(bool UsersOwn)
{
    // The window's focus widget, also while another window is the active one (the transfer
    // window, a message).
    const QWidget* focus = window()->focusWidget();
    // Decided at each call, so the latest listing's caller sets where the focus goes at its end.
    focusAtEnd_ = UsersOwn || (focus && (focus == this || isAncestorOf(focus)));
    // Only the first call parks the style. A second call while retrieving would otherwise park the
    // report style over the user's own.
    if (!retrieving_) {
        Tag = ViewStyle();
        retrieving_ = true;
    }
    SetViewStyle(vsReport);
    Header()->setVisible(false);
    // A single item for the placeholder row, whose text and picture PaintStage draws.
    ResetItems(1);
}

void TRemoteListView::EndRetrieving()
{
    retrieving_ = false;
    if (focusAtEnd_)
        setFocus();
    // Tag holds the parked style, or the one SetRemoteViewStyle stored during the fetch. The
    // header shows only in report style.
    SetViewStyle(TViewStyle(Tag));
    Header()->setVisible(ViewStyle() == vsReport);
}

void TRemoteListView::ResetItems(int Count)
{
    Clear();
    AddRows(Count);
}

void TRemoteListView::HandOverSelection()
{
    // Skipped while retrieving or while the item count lags the model's, so the session never gets
    // row numbers of a list that is out of date.
    if (retrieving_ || Count() != model_.Count())
        return;
    std::vector<int> rows;
    for (TListItem* item : SelectedItems())
        rows.push_back(item->Index());
    TListItem* focused = ItemFocused();
    select_(rows, focused ? focused->Index() : -1);
}

QString TRemoteListView::ItemText(TListItem& Item, int Column)
{
    // While retrieving, only column 0 of the placeholder row has text.
    if (retrieving_)
        return Column == 0 ? RetrievingText : QString();
    // Items beyond the model's count are drawn empty until ModelChanged rebuilds the rows.
    if (Item.Index() >= model_.Count())
        return {};
    const TRemoteRow& row = model_.Row(Item.Index());
    switch (Column) {
    case 0:
        return row.Caption();
    case 1:
        return row.SizeText();
    case 2:
        return row.TypeName();
    case 3:
        return row.DateText();
    default:
        return {};
    }
}

int TRemoteListView::ItemImageIndex(TListItem& Item)
{
    // -1 draws no icon, for the placeholder row and for rows beyond the model.
    if (retrieving_ || Item.Index() >= model_.Count())
        return -1;
    return model_.Row(Item.Index()).ImageIndex();
}

void TRemoteListView::PaintStage(QWidget* Viewport, bool Begin)
{
    // The base class paints first; the end stage then draws over it.
    TPTListView::PaintStage(Viewport, Begin);
    if (Begin)
        return;
    QPainter painter(Viewport);
    // The row's rectangle is widened by the viewport's width so the fill hides the base row across
    // the whole width. The picture sits 2 px in, and the text starts 6 px past the picture's
    // width.
    if (retrieving_ && Count() == 1) {
        // The placeholder row: bold, with the "still to come" picture.
        const QRect row = ReportView()->visualRect(ReportView()->model()->index(0, 0)).adjusted(0, 0, Viewport->width(), 0);
        painter.fillRect(row, palette().color(QPalette::Base));
        const QImage image = appImages_.GetImage(AppImage::Placeholder);
        painter.drawImage(row.left() + 2, row.top() + 1, image);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(row.adjusted(image.width() + 6, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, RetrievingText);
    } else if (Count() == 0 && LogoShown && LogoShown()) {
        // Centred, and 8 px lower in report style. Example: a 400x300 viewport and a 100x50 logo
        // give (150, 125), or (150, 133) in report style.
        const int lower = ViewStyle() == vsReport ? 8 : 0;
        const QImage& logo = Logo();
        painter.drawImage((Viewport->width() - logo.width()) / 2, (Viewport->height() - logo.height()) / 2 + lower, logo);
    }
}

const QImage& TRemoteListView::Logo()
{
    // Loaded on the first paint that needs it, then kept.
    if (logo_.isNull())
        logo_ = LogoImage();
    return logo_;
}

void TRemoteListView::resizeEvent(QResizeEvent* Event)
{
    TPTListView::resizeEvent(Event);
    // An empty list repaints on resize so the centred logo follows the new size.
    if (Count() == 0)
        View()->viewport()->update();
}
