// Form routines: centring, HTML colours, redraw locks, picture placement, first focus, the walks
// over check boxes, radio buttons and edits, and the bitmaps.
#include "routines/desktop/bitmap_resources.h"
#include "settings/forms/gui_routines.h"

#include "platform/widgets/std_controls.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

TEST(GuiRoutines, Centring)
{
    const struct {
        QRect rect;
        int size;
        int x;
        int y;
    } cases[] = {
        {QRect(0, 0, 100, 50), 20, 40, 15},
        {QRect(10, 20, 101, 51), 20, 50, 35}, // (10 + 111 - 20) div 2, (20 + 71 - 20) div 2
        {QRect(0, 0, 10, 10), 21, -5, -5},    // larger than the rectangle: div rounds towards 0
    };
    // Each row checks both axes: (left + left + width - size) div 2 across and the same with top
    // and height down, e.g. (0 + 0 + 100 - 20) div 2 = 40.
    for (const auto& c : cases) {
        EXPECT_EQ(CenterInWidth(c.rect, c.size), c.x);
        EXPECT_EQ(CenterInHeight(c.rect, c.size), c.y);
    }
    // Text centring is compared against the plain routines fed the font's advance width and line
    // height, so the test holds for whatever default font the platform gives.
    const QFontMetrics metrics(QApplication::font());
    const QRect rect(5, 5, 200, 40);
    EXPECT_EQ(CenterTextX(metrics, rect, "Wide text"),
              CenterInWidth(rect, metrics.horizontalAdvance("Wide text")));
    EXPECT_EQ(CenterTextY(metrics, rect, "Wy"), CenterInHeight(rect, metrics.height()));
}

TEST(GuiRoutines, ColorToHtml)
{
    EXPECT_EQ(ColorToHtml(QColor(0, 0, 0)), "#000000");
    EXPECT_EQ(ColorToHtml(QColor(255, 171, 10)), "#FFAB0A");
    EXPECT_EQ(ColorToHtml(QColor(1, 2, 254)), "#0102FE");
}

TEST(GuiRoutines, LockRedraw)
{
    QWidget window;
    auto* child = new QLabel("text", &window);
    // Locking turns off updates on the window and on its child label alike; unlocking turns both
    // back on.
    LockRedraw(&window, true);
    EXPECT_FALSE(window.updatesEnabled());
    EXPECT_FALSE(child->updatesEnabled());
    LockRedraw(&window, false);
    EXPECT_TRUE(window.updatesEnabled());
    EXPECT_TRUE(child->updatesEnabled());
}

TEST(GuiRoutines, CenterImageInFormCentresOnlyWhereThePictureIsSmaller)
{
    QScrollArea box;
    box.resize(300, 200);
    auto* image = new QLabel;
    box.setWidget(image);
    // The box is shown so that the viewport has its real size before view is read.
    box.show();
    const QSize view = box.viewport()->size();
    const struct {
        QSize size;
        int x;
    } cases[] = {
        {QSize(100, 50), (view.width() - 100) / 2},
        {QSize(900, 50), 0}, // wider than the box: at the origin across, still centred down
        {QSize(900, 700), 0},
    };
    for (const auto& c : cases) {
        image->resize(c.size);
        // Both scroll bars are moved to their ends first, so the zero values checked below come
        // from CenterImageInForm itself.
        box.horizontalScrollBar()->setValue(box.horizontalScrollBar()->maximum());
        box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
        CenterImageInForm(&box, image);
        EXPECT_EQ(box.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(box.verticalScrollBar()->value(), 0);
        EXPECT_EQ(image->size(), c.size);
        EXPECT_EQ(image->x(), c.x);
        // The viewport is read again each time because a picture wider than the box brings a
        // horizontal scroll bar that takes height from it; the 900×50 picture is centred down
        // within that smaller area.
        const QSize area = box.viewport()->size();
        EXPECT_EQ(image->y(), c.size.height() < area.height() ? (area.height() - c.size.height()) / 2 : 0);
    }
}

TEST(GuiRoutines, FocusFirstControl)
{
    QWidget form;
    auto* label = new QLabel("label", &form);
    auto* disabled = new TEdit(&form);
    disabled->setEnabled(false);
    auto* first = new TEdit(&form);
    auto* second = new TEdit(&form);
    Q_UNUSED(label);
    // The form is shown because Qt gives focus only to visible widgets; with focus on the last
    // edit, FocusFirstControl moves it to the first enabled edit, passing over the label and the
    // disabled one.
    form.show();
    second->setFocus();
    FocusFirstControl(&form);
    EXPECT_EQ(form.focusWidget(), first);
}

TEST(GuiRoutines, HandlerWalksReachNestedControlsButNotTheInsidesOfControls)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* check = new TCheckBox("check");
    auto* group = new QGroupBox("group");
    auto* inner = new QVBoxLayout(group);
    auto* radio = new TRadioButton("radio");
    auto* edit = new TEdit;
    auto* spin = new QSpinBox;
    inner->addWidget(radio);
    inner->addWidget(edit);
    inner->addWidget(spin);
    layout->addWidget(check);
    layout->addWidget(group);
    auto* plain = new QCheckBox("plain Qt check box", &form);

    QList<QObject*> clicked;
    // With false the walk disables the form's check boxes and radio buttons, including the one
    // inside the group box and the plain Qt check box made directly on the form.
    AttachClickHandlers(
        &form, [&](TObject* Sender) { clicked += dynamic_cast<QObject*>(Sender); }, false);
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(radio->isEnabled());
    EXPECT_FALSE(plain->isEnabled());
    AttachClickHandlers(
        &form, [&](TObject* Sender) { clicked += dynamic_cast<QObject*>(Sender); }, true);
    // Setting the checked state is enough to reach the attached handlers, which record their
    // senders in this order.
    check->setChecked(true);
    radio->setChecked(true);
    EXPECT_EQ(clicked, QList<QObject*>({check, radio}));

    // the spin box's own edit is not one of the form's edits, and comes back when the box does
    edit->setText("typed");
    spin->setValue(5);
    ClearEdits(&form, false);
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(spin->value(), 5);
    // Both the spin box and its group are enabled again before the check, since in Qt a widget
    // counts as enabled only when all its parents are.
    spin->setEnabled(true);
    group->setEnabled(true);
    EXPECT_TRUE(spin->findChild<QLineEdit*>()->isEnabled());

    // Detaching leaves both controls with no OnClick handler.
    DetachClickHandlers(&form);
    EXPECT_FALSE(check->OnClick);
    EXPECT_FALSE(radio->OnClick);
}

TEST(GuiRoutines, GlyphsAndBitmapResources)
{
    // Indices 0 to 10 each give a 32×32 glyph with an alpha channel; on failure the message names
    // the glyph.
    for (int index = 0; index < 11; ++index) {
        QImage glyph;
        EXPECT_TRUE(LoadGlyph(glyph, index)) << GlyphNames[size_t(index)];
        EXPECT_EQ(glyph.size(), QSize(32, 32));
        EXPECT_TRUE(glyph.hasAlphaChannel());
    }
    // The 1×1 image shows that each refused load (an index out of range, an unknown name, a name
    // with a relative path) leaves the target untouched.
    QImage kept(1, 1, QImage::Format_RGB32);
    for (int index : {-1, 11})
        EXPECT_FALSE(LoadGlyph(kept, index));
    EXPECT_FALSE(LoadBitmapResource(kept, "NO_SUCH_BITMAP"));
    EXPECT_FALSE(LoadBitmapResource(kept, "../bitmaps/INFO"));
    EXPECT_EQ(kept.size(), QSize(1, 1));

    // A bitmap from the library replaces the image; a missing name or a missing library file gives
    // false.
    EXPECT_TRUE(LoadBitmapFromLibrary(kept, "/opt/program/Test.dll", "INFO"));
    EXPECT_EQ(kept.size(), QSize(32, 32));
    EXPECT_FALSE(LoadBitmapFromLibrary(kept, "/opt/program/Test.dll", "NO_SUCH_BITMAP"));
    EXPECT_FALSE(LoadBitmapFromLibrary(kept, "/opt/program/Missing.dll", "INFO"));
}
