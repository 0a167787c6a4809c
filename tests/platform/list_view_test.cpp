// TListView: items and columns, the view styles sharing rows, selection and focus, the icon view
// made when first needed, sorting, deletion events, width limits of columns, texts asked when
// drawn, rows whose items are made on demand, and caption editing.
#include "platform/widgets/list_view.h"

#include "support/pump.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QSet>
#include <QTest>
#include <QTreeView>

namespace {

// A list view of items with the given captions.
void Fill(TListView& List, const QStringList& Captions)
{
    for (const QString& caption : Captions)
        List.Add()->SetCaption(caption);
}

// Captions in the list's own item order, read from the items; Shown reads the same rows through
// the view's model instead.
QStringList Captions(const TListView& List)
{
    QStringList captions;
    for (int i = 0; i < List.Count(); ++i)
        captions << List.Item(i)->Caption();
    return captions;
}

// Texts the current view's model reports for one column, row by row, so a test can check that the
// model follows the items.
QStringList Shown(const TListView& List, int Column = 0)
{
    QStringList texts;
    QAbstractItemModel* model = List.View()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, Column).data().toString();
    return texts;
}

} // namespace

TEST(ListView, StylesShareRowsSelectionAndFocus)
{
    TListView list;
    list.SetMultiSelect(true);
    list.AddColumn({"Name", 120});
    // The second column is right-justified; the last check of this test sees it reach the model as
    // right alignment.
    list.AddColumn({"Size", 60, 0, 0, taRightJustify});
    Fill(list, {"a", "b", "c", "d"});
    // Sub-items are the texts of the columns after the caption, so "10" lands in column 1 of row
    // 1.
    list.Item(1)->SetSubItems({"10"});
    list.Item(1)->SetSelected(true);
    list.Item(3)->SetSelected(true);
    list.SetItemFocused(list.Item(2));
    list.resize(300, 200);
    list.show();

    // vsReport comes again at the end, so switching back from the icon styles is checked as well
    // as the first switch.
    for (TViewStyle style : {vsReport, vsList, vsSmallIcon, vsIcon, vsReport}) {
        SCOPED_TRACE(int(style));
        list.SetViewStyle(style);
        // Only the report style shows a tree view, so View() changes with the style.
        EXPECT_EQ(bool(qobject_cast<QTreeView*>(list.View())), style == vsReport);
        EXPECT_EQ(Shown(list), QStringList({"a", "b", "c", "d"}));
        EXPECT_EQ(list.SelectedItems(), (std::vector<TListItem*>{list.Item(1), list.Item(3)}));
        EXPECT_EQ(list.ItemFocused(), list.Item(2));
        EXPECT_TRUE(list.ItemRect(list.Item(2)).isValid());
        // The focused item's rect must map back to the same item through ItemAt in every style, so
        // geometry follows whichever view is current.
        EXPECT_EQ(list.ItemAt(list.ItemRect(list.Item(2)).center()), list.Item(2));
    }
    EXPECT_EQ(Shown(list, 1), QStringList({"", "10", "", ""}));
    // With rows 1 and 3 selected, Selected() gives the first in row order.
    EXPECT_EQ(list.Selected(), list.Item(1));
    EXPECT_EQ(list.SelCount(), 2);
    EXPECT_EQ(list.View()->model()->index(1, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
}

TEST(ListView, IconViewIsMadeWhenAnotherStyleIsFirstShown)
{
    TListView unshown;
    EXPECT_EQ(unshown.IconView(), nullptr) << "the default icon style waits until the list is shown";
    EXPECT_NE(unshown.View(), nullptr);
    EXPECT_EQ(unshown.View(), unshown.IconView()) << "asking for the view makes it";

    QWidget window;
    auto* list = new TListView(&window);
    auto* after = new QLineEdit(&window);
    list->SetMultiSelect(true);
    Fill(*list, {"a", "b", "c", "d"});
    // The filter records each object whose events pass through it and lets every event go on, so
    // the test can tell that a hook reached a viewport made later.
    struct TSeen : QObject {
        QSet<QObject*> Watched;
        bool eventFilter(QObject* Object, QEvent*) override
        {
            Watched.insert(Object);
            return false;
        }
    } seen;
    int hooked = 0;
    // Only one view exists at this point, so the hook runs once now; the checks below show it runs
    // again on a view made afterwards.
    list->ForEachView([&](QAbstractItemView& View) {
        ++hooked;
        View.viewport()->installEventFilter(&seen);
    });
    EXPECT_EQ(hooked, 1);
    // Switching to report before the window is shown means the icon view is never needed, so it
    // still does not exist after show.
    list->SetViewStyle(vsReport);
    list->Item(0)->SetSelected(true);
    list->Item(2)->SetSelected(true);
    list->SetItemFocused(list->Item(3));
    window.show();
    EXPECT_EQ(list->IconView(), nullptr);

    list->SetViewStyle(vsList);
    QListView* icons = list->IconView();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(list->View(), icons);
    // Making the icon view ran the stored hook on it, raising the count to two.
    EXPECT_EQ(hooked, 2);
    EXPECT_TRUE(seen.Watched.contains(icons->viewport())) << "the hook's filter sees the new view's events";
    EXPECT_EQ(icons->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Follows the focus chain from the new view, skipping widgets that take no Tab focus, to find
    // where Tab goes next.
    QWidget* next = icons->nextInFocusChain();
    while (next != icons && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, after) << "the view keeps its place in the tab order";

    // Once the icon view exists, every switch reuses it and carries selection and focus across.
    for (TViewStyle style : {vsReport, vsIcon, vsReport, vsSmallIcon}) {
        SCOPED_TRACE(int(style));
        list->SetViewStyle(style);
        EXPECT_EQ(list->IconView(), icons);
        EXPECT_EQ(list->SelectedItems(), (std::vector<TListItem*>{list->Item(0), list->Item(2)}));
        EXPECT_EQ(list->ItemFocused(), list->Item(3));
    }
    list->ForEachView([&](QAbstractItemView&) { ++hooked; });
    EXPECT_EQ(hooked, 4) << "a hook given once both views are made runs on both at once";
}

TEST(ListView, SortingKeepsSelectionFocusAndIndexes)
{
    TListView list;
    Fill(list, {"c", "a", "b"});
    TListItem* a = list.Item(1);
    TListItem* c = list.Item(0);
    a->SetSelected(true);
    c->SetFocused(true);
    // With no OnCompare, AlphaSort orders by caption; items keep their identity, so pointers taken
    // before the sort report their new indexes, and selection and focus stay on the same items.
    list.AlphaSort();
    EXPECT_EQ(Captions(list), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Shown(list), QStringList({"a", "b", "c"}));
    EXPECT_EQ(a->Index(), 0);
    EXPECT_EQ(c->Index(), 2);
    EXPECT_EQ(list.Selected(), a);
    EXPECT_EQ(list.ItemFocused(), c);

    // The comparison swaps the two captions, giving descending order.
    list.OnCompare = [](TObject*, TListItem* Item1, TListItem* Item2, int& Compare) {
        Compare = QString::compare(Item2->Caption(), Item1->Caption());
    };
    list.AlphaSort();
    EXPECT_EQ(Captions(list), QStringList({"c", "b", "a"}));
    // The selection follows the item to its new row.
    EXPECT_TRUE(a->Selected());
}

TEST(ListView, DeletionFiresOncePerItem)
{
    TListView list;
    Fill(list, {"a", "b", "c"});
    QStringList deleted;
    list.OnDeletion = [&](TObject* Sender, TListItem* Item) {
        EXPECT_EQ(Sender, &list);
        deleted << Item->Caption();
    };
    // Deleting row 1 reports b once, and the item after it moves up to index 1.
    list.Delete(1);
    EXPECT_EQ(deleted, QStringList({"b"}));
    EXPECT_EQ(list.Item(1)->Index(), 1);
    // An index past the end deletes nothing and reports nothing.
    list.Delete(5);
    // Clear reports each remaining item in row order, a then c.
    list.Clear();
    EXPECT_EQ(deleted, QStringList({"b", "a", "c"}));
    EXPECT_EQ(list.Count(), 0);
}

TEST(ListView, DeletingTheFocusedRowLeavesTheOtherRowsSelectionAlone)
{
    // The focused row is the one deleted; the cases cover it being selected or not, with single
    // and multi selection and both view kinds.
    struct Case {
        bool multiSelect;
        TViewStyle style;
        std::vector<int> selected;
        int focused;
    } cases[] = {
        {true, vsReport, {0, 2, 3}, 2},
        {true, vsList, {0, 2, 3}, 2},
        {false, vsReport, {2}, 2},
        {false, vsReport, {0}, 2},
        {false, vsIcon, {3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "multi " << c.multiSelect << ", style " << int(c.style) << ", focused "
                                        << c.focused);
        TListView list;
        list.SetMultiSelect(c.multiSelect);
        list.SetViewStyle(c.style);
        Fill(list, {"a", "b", "c", "d"});
        for (int row : c.selected)
            list.Item(row)->SetSelected(true);
        list.SetItemFocused(list.Item(c.focused));
        list.resize(300, 200);
        list.show();
        // The expected selection is the selected rows other than the focused one, kept as item
        // pointers so the index shift after deletion does not matter.
        std::vector<TListItem*> kept;
        for (int row : c.selected)
            if (row != c.focused)
                kept.push_back(list.Item(row));
        const TListItem* deleted = list.Item(c.focused);
        int othersChanged = 0;
        // Counts selection events for any item other than the deleted one; the view moving its
        // focus to a neighbour must select or deselect none of the others.
        list.OnSelectItem = [&](TObject*, TListItem* Item, bool) { othersChanged += Item != deleted; };

        list.Delete(c.focused);
        EXPECT_EQ(list.SelectedItems(), kept);
        EXPECT_EQ(othersChanged, 0);
        EXPECT_NE(list.ItemFocused(), nullptr) << "the focus moves to a neighbour";
    }
}

TEST(ListView, ColumnWidthsKeepTheirLimits)
{
    TListView list;
    list.SetViewStyle(vsReport);
    // The third and fourth values are the minimum and maximum width; the second column has zero
    // for both and takes any width, as the cases show.
    list.AddColumn({"Limited", 80, 40, 100});
    list.AddColumn({"Free", 80, 0, 0});
    const struct {
        int Column, Asked, Kept;
    } cases[] = {{0, 10, 40}, {0, 300, 100}, {0, 70, 70}, {1, 5, 5}, {1, 900, 900}};
    for (const auto& c : cases) {
        // The width is changed through the header, as a user's drag would, and both ColumnWidth
        // and the stored column must show the limited value.
        list.Header()->resizeSection(c.Column, c.Asked);
        EXPECT_EQ(list.ColumnWidth(c.Column), c.Kept) << c.Column << " " << c.Asked;
        EXPECT_EQ(list.Column(c.Column).Width, c.Kept);
    }
}

TEST(ListView, TextsAreAskedWhenShown)
{
    // Overriding ItemText makes every cell's text come from the subclass; Asked counts the calls.
    struct TAsking : TListView {
        QString ItemText(TListItem& Item, int Column) override
        {
            ++Asked;
            return QStringLiteral("%1:%2").arg(Item.Index()).arg(Column);
        }
        int Asked = 0;
    } list;
    list.AddColumn({"One"});
    list.AddColumn({"Two"});
    list.Add();
    list.Add();
    // Adding rows asks for no text; reading one model cell asks once.
    EXPECT_EQ(list.Asked, 0);
    EXPECT_EQ(list.View()->model()->index(1, 1).data().toString(), "1:1");
    EXPECT_EQ(list.Asked, 1);
}

TEST(ListView, RowsAddedAtOnceGetTheirItemsWhenAskedFor)
{
    TListView list;
    Fill(list, {"first"});
    // AddRows adds rows without items; Count and the model both include them.
    list.AddRows(3);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.View()->model()->rowCount(), 4);
    QStringList deleted;
    list.OnDeletion = [&](TObject*, TListItem* Item) { deleted << QString::number(Item->Index()); };

    // Items made on demand know their place, stay the same, and follow the rows they stand for.
    TListItem* third = list.Item(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Index(), 2);
    // Asking again returns the same item rather than making another.
    EXPECT_EQ(list.Item(2), third);
    third->SetSelected(true);
    list.Item(3)->SetFocused(true);
    EXPECT_EQ(list.SelectedItems(), std::vector<TListItem*>{third});
    // Inserting at 0 shifts every later row, made on demand or not: third moves to 3, and Item(2)
    // now makes an item for the row that was at 1.
    list.Insert(0)->SetCaption("new");
    EXPECT_EQ(third->Index(), 3);
    EXPECT_EQ(list.Item(2)->Index(), 2);
    // The focused item, made for the row first at 3, is now at 4.
    EXPECT_EQ(list.ItemFocused()->Index(), 4);
    // Deleting row 1 removes "first" and reports it with its index before the delete, 1; third
    // moves back to 2.
    list.Delete(1);
    EXPECT_EQ(deleted, QStringList({"1"}));
    EXPECT_EQ(third->Index(), 2);

    // Sorting makes every item first; clearing tells of each item that was made.
    list.CustomSort([](TListItem* A, TListItem* B) { return B->Index() - A->Index(); });
    // The comparison orders by descending index, reversing the four rows: the focused item with
    // its empty caption comes first and "new" last, while the selection stays on third.
    EXPECT_EQ(list.Item(0)->Caption(), "");
    EXPECT_EQ(list.Item(3)->Caption(), "new");
    EXPECT_EQ(list.Selected(), third);
    deleted.clear();
    list.Clear();
    // Sorting made an item for every row, so Clear reports all four.
    EXPECT_EQ(deleted.size(), 4);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ListView, ReorderingMovesRowsWithoutMakingTheirItems)
{
    TListView list;
    Fill(list, {"a", "b"});
    list.AddRows(2);
    TListItem* a = list.Item(0);
    TListItem* b = list.Item(1);
    b->SetSelected(true);
    a->SetFocused(true);
    // Each entry gives the old row placed at that position: position 1 takes old row 0 (a) and
    // position 3 takes old row 1 (b).
    list.Reorder({2, 0, 3, 1});
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(b->Index(), 3);
    EXPECT_EQ(list.Item(1), a);
    EXPECT_EQ(list.Selected(), b);
    EXPECT_EQ(list.ItemFocused(), a);
    int deleted = 0;
    list.OnDeletion = [&](TObject*, TListItem*) { ++deleted; };
    list.Clear();
    EXPECT_EQ(deleted, 2); // the rows of AddRows moved without items
}

TEST(ListView, CaptionEditingAsksAndTellsTheOwner)
{
    TListView list;
    list.SetViewStyle(vsReport);
    Fill(list, {"old", "other"});
    list.show();
    bool allow = false;
    int asked = 0;
    // OnEditing is asked before each edit starts and may refuse it through AllowEdit.
    list.OnEditing = [&](TObject*, TListItem* Item, bool& AllowEdit) {
        EXPECT_EQ(Item, list.Item(0));
        ++asked;
        AllowEdit = allow;
    };
    // OnEdited may change the text before it is stored; uppercasing here turns "new" into "NEW".
    list.OnEdited = [&](TObject*, TListItem*, QString& S) { S = S.toUpper(); };

    // Refused: the owner was asked once and no editor opened.
    list.EditCaption(list.Item(0));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(list.IsEditing());

    allow = true;
    list.EditCaption(list.Item(0));
    ASSERT_TRUE(list.IsEditing());
    auto* editor = list.View()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("new");
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit ends only once events are processed, so the test pumps until it has.
    EXPECT_TRUE(pumpUntil([&] { return !list.IsEditing(); }));
    EXPECT_EQ(list.Item(0)->Caption(), "NEW");

    // Read-only refuses before the owner is asked, so the count stays at 2.
    list.SetReadOnly(true);
    list.EditCaption(list.Item(1));
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(asked, 2);
}

TEST(ListView, SelectionChangesAreReported)
{
    TListView list;
    Fill(list, {"a", "b"});
    QStringList events;
    list.OnSelectItem = [&](TObject*, TListItem* Item, bool Selected) {
        events << Item->Caption() + (Selected ? "+" : "-");
    };
    list.Item(0)->SetSelected(true);
    list.Item(1)->SetSelected(true); // single selection: a goes
    list.ClearSelection();
    // In single selection, selecting b reports a's deselection before b's selection.
    EXPECT_EQ(events, QStringList({"a+", "a-", "b+", "b-"}));
}

TEST(ListView, HeaderClicksAndDoubleClicksAreReported)
{
    TListView list;
    list.SetViewStyle(vsReport);
    list.AddColumn({"One", 80});
    list.AddColumn({"Two", 80});
    Fill(list, {"a"});
    list.show();
    std::vector<int> clicked;
    int doubleClicks = 0;
    list.OnColumnClick = [&](TObject* Sender, int Column) {
        EXPECT_EQ(Sender, &list);
        clicked.push_back(Column);
    };
    list.OnDblClick = [&](TObject*) { ++doubleClicks; };
    QHeaderView* header = list.Header();
    // Clicks 10 pixels inside the second section of the header; the event reports column 1.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 10, 5));
    EXPECT_EQ(clicked, std::vector<int>{1});
    const QPoint onItem = list.View()->visualRect(list.View()->model()->index(0, 0)).center();
    // A double-click on the centre of row 0's cell is reported once through OnDblClick.
    QTest::mouseDClick(list.View()->viewport(), Qt::LeftButton, {}, onItem);
    EXPECT_EQ(doubleClicks, 1);
}
