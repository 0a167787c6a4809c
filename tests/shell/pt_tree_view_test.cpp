// TPTTreeView: custom-drawn nodes and context menus by mouse and key.
#include "shell/pt_tree_view.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QTest>

namespace {

// A fake menu pointer, used only to compare identity in the handler and never dereferenced by
// these tests.
TPopupMenu* const TreeMenu = reinterpret_cast<TPopupMenu*>(std::uintptr_t(0x1000));

class PTTreeView : public ::testing::Test {
protected:
    PTTreeView()
    {
        // The two equal wide texts make the red counts differ by font weight alone, and the short
        // third node is left uncoloured.
        for (const char* text : {"WWWWWW", "WWWWWW", "c"})
            tree.AddChild(nullptr, text);
        tree.PopupMenu = TreeMenu;
        tree.OnShowPopupMenu = [this](TObject* Sender, TPopupMenu* Menu, const QPoint& ScreenPos) {
            EXPECT_EQ(Sender, &tree);
            EXPECT_EQ(Menu, TreeMenu);
            shown.push_back(ScreenPos);
        };
        tree.resize(200, 150);
        tree.show();
    }
    QRect NodeRect(int Index) { return tree.visualRect(tree.IndexOfNode(tree.TopItem(Index))); }
    // Grabs a node's row from the viewport and counts pixels whose red is above 150 and whose
    // green and blue are below 100.
    int RedPixels(int Index)
    {
        const QImage image = tree.viewport()->grab(NodeRect(Index)).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        return count;
    }

    TPTTreeView tree;
    std::vector<QPoint> shown;
};

} // namespace

TEST_F(PTTreeView, CustomDrawnNodesTakeTheHandlersFont)
{
    // The draw handler runs for every node at stage 4. The colour value 0x0000FF shows red, which
    // puts red in the low byte.
    tree.OnPTCustomDraw = [&](TObject*, TPTCustomDraw* CD, TTreeNode* Node) {
        EXPECT_EQ(CD->Stage(), 4);
        if (Node->Index() < 2)
            CD->GetFont().SetColor(0x0000FF);
        if (Node->Index() == 0)
            CD->GetFont().SetBold(true);
    };
    // Bold strokes cover more pixels, so node 0 outcounts node 1 even though both carry the same
    // text.
    EXPECT_GT(RedPixels(0), RedPixels(1));
    EXPECT_GT(RedPixels(1), 0);
    EXPECT_EQ(RedPixels(2), 0);
}

TEST_F(PTTreeView, MenusByMouseAndKey)
{
    std::vector<TTreeNode*> asked;
    bool clear = true;
    // Setting Menu to null in the handler means that request shows no popup at all.
    tree.OnNodeContextMenu = [&](TObject*, TTreeNode* Node, QPoint&, TPopupMenu*& Menu) {
        asked.push_back(Node);
        if (clear)
            Menu = nullptr;
    };
    // A right click on a node asks for its menu; a cleared menu shows none.
    const QPoint onNode = NodeRect(1).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, onNode, tree.viewport()->mapToGlobal(onNode));
    QCoreApplication::sendEvent(tree.viewport(), &click);
    EXPECT_EQ(asked, std::vector<TTreeNode*>{tree.TopItem(1)});
    EXPECT_TRUE(shown.empty());

    // The menu key: the selected node's menu at the centre of its label; with none selected, the
    // control's menu at its corner.
    clear = false;
    tree.setFocus();
    tree.TopItem(2)->SetSelected(true);
    // Shift+F10 and the Menu key both ask for a menu from the keyboard.
    QTest::keyClick(&tree, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(asked.back(), tree.TopItem(2));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], tree.viewport()->mapToGlobal(tree.NodeTextRect(tree.TopItem(2)).center()));
    tree.SetSelected(nullptr);
    QTest::keyClick(&tree, Qt::Key_Menu);
    ASSERT_EQ(shown.size(), 2u);
    // The point is the control's own corner mapped to the screen, not its viewport's corner.
    EXPECT_EQ(shown[1], tree.mapToGlobal(QPoint(0, 0)));
    // With nothing selected, the handler is not asked about any node, so only the click and
    // Shift+F10 were recorded.
    EXPECT_EQ(asked.size(), 2u);
}
