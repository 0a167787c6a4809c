// TListBoxHrz: the horizontal extent follows the widest line as lines come and go and the font
// changes; the scroll bar scrolls over it.
#include "dialogs/list_box_hrz.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>

namespace {

// A line of about Width pixels in Box's font.
QString LineOfWidth(const TListBoxHrz& Box, int Width)
{
    const QFontMetrics metrics(Box.font());
    QString text;
    while (metrics.horizontalAdvance(text + QLatin1Char('x')) <= Width)
        text += QLatin1Char('x');
    return text;
}

int Extent(const TListBoxHrz& Box, const QString& Text)
{
    return QFontMetrics(Box.font()).horizontalAdvance(Text) + 26;
}

} // namespace

TEST(ListBoxHrz, ExtentFollowsTheWidestLine)
{
    TListBoxHrz box;
    box.resize(200, 100);
    const QString wide = LineOfWidth(box, 500), middle = LineOfWidth(box, 300), narrow = LineOfWidth(box, 50);
    ASSERT_GT(wide.size(), middle.size());
    EXPECT_EQ(box.CurrentWidth(), 0);
    box.addItem(middle);
    EXPECT_EQ(box.CurrentWidth(), Extent(box, middle));
    box.insertItem(0, wide);
    EXPECT_EQ(box.CurrentWidth(), Extent(box, wide));
    box.addItem(narrow); // a shorter line leaves it
    EXPECT_EQ(box.CurrentWidth(), Extent(box, wide));
    EXPECT_EQ(box.horizontalScrollBar()->maximum(), box.CurrentWidth() - box.viewport()->width());

    delete box.takeItem(0); // the widest goes: the next widest
    EXPECT_EQ(box.CurrentWidth(), Extent(box, middle));
    box.clear();
    EXPECT_EQ(box.CurrentWidth(), 0);
    EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);
}

TEST(ListBoxHrz, FiveHundredPixelLineGives526AndTheMarginIsAdded)
{
    TListBoxHrz box;
    QFont font = box.font();
    font.setPixelSize(12);
    box.setFont(font);
    QString line = LineOfWidth(box, 500);
    const int width = QFontMetrics(font).horizontalAdvance(line);
    box.addItem(line);
    EXPECT_EQ(box.CurrentWidth(), width + 26);
    if (width == 500) {
        EXPECT_EQ(box.CurrentWidth(), 526);
    }

    box.Margin = 10;
    box.addItem(line + "xx");
    EXPECT_EQ(box.CurrentWidth(), Extent(box, line + "xx") + 10);
    delete box.takeItem(1);
    EXPECT_EQ(box.CurrentWidth(), Extent(box, line) + 10);
    delete box.takeItem(0);
    EXPECT_EQ(box.CurrentWidth(), 10); // an empty list keeps the margin after a delete
}

TEST(ListBoxHrz, FontChangeMeasuresAgain)
{
    TListBoxHrz box;
    box.addItem("a line of the log");
    QFont big = box.font();
    big.setPixelSize(40);
    box.setFont(big);
    EXPECT_EQ(box.CurrentWidth(), Extent(box, "a line of the log"));
    EXPECT_GT(box.CurrentWidth(), 200);
}

namespace {

// Counts the resizes of a widget; past Limit it swallows them, which ends a layout that would
// else go on for ever.
class TResizeCounter : public QObject {
public:
    static constexpr int Limit = 100;
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        return Event->type() == QEvent::Resize && ++Count > Limit;
    }
};

} // namespace

// A line wider than the list, whose own layout measures its lines by the first one (as the log
// does) or by their text alone: the scroll bar shows once and the list settles, instead of
// showing and hiding the bar for ever and keeping the event loop busy; it goes with the line.
TEST(ListBoxHrz, AWideLineShowsTheBarOnceAndTheListSettles)
{
    for (const bool uniform : {true, false}) {
        SCOPED_TRACE(uniform ? "lines measured by the first" : "lines measured each");
        TListBoxHrz box;
        box.setUniformItemSizes(uniform);
        box.resize(300, 150);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        for (int line = 0; line < 20; ++line)
            box.addItem(QStringLiteral("line %1").arg(line));
        QApplication::processEvents();
        const int width = box.viewport()->width();
        // Wider than the list by the extent's margin, not by the text alone.
        box.addItem(LineOfWidth(box, width - TListBoxHrz::LineExtra / 2));
        TResizeCounter resizes;
        box.viewport()->installEventFilter(&resizes);
        for (int round = 0; round < 50; ++round)
            QApplication::processEvents();
        const int settled = resizes.Count;
        for (int round = 0; round < 50; ++round)
            QApplication::processEvents();
        EXPECT_EQ(resizes.Count, settled);
        EXPECT_LE(settled, 2);
        EXPECT_TRUE(box.horizontalScrollBar()->isVisible());
        EXPECT_EQ(box.horizontalScrollBar()->maximum(), box.CurrentWidth() - box.viewport()->width());
        // Without the wide line every line fits: the bar goes.
        delete box.takeItem(box.count() - 1);
        QApplication::processEvents();
        EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
    }
}

// Lines measured once when they come still give the right extent when many go at once from the
// middle, when the lines are sorted and when a line's text changes.
TEST(ListBoxHrz, ExtentFollowsRangesSortsAndEditedLines)
{
    TListBoxHrz box;
    box.resize(200, 100);
    const QString wide = LineOfWidth(box, 500), middle = LineOfWidth(box, 300), narrow = LineOfWidth(box, 50);
    box.addItems({narrow, wide, middle, narrow});
    ASSERT_EQ(box.CurrentWidth(), Extent(box, wide));

    box.model()->removeRows(1, 2); // the wide and the middle line go together
    EXPECT_EQ(box.CurrentWidth(), Extent(box, narrow));

    // The wide line comes last and is sorted first: the line that goes is the wide one.
    box.addItem(QLatin1Char('a') + wide);
    box.sortItems();
    ASSERT_EQ(box.item(0)->text(), QLatin1Char('a') + wide);
    box.model()->removeRows(0, 1);
    EXPECT_EQ(box.CurrentWidth(), Extent(box, narrow));

    box.clear();
    box.addItems({narrow, narrow});
    box.item(1)->setText(wide);
    EXPECT_EQ(box.CurrentWidth(), Extent(box, wide));
    delete box.takeItem(1);
    EXPECT_EQ(box.CurrentWidth(), Extent(box, narrow));
}
