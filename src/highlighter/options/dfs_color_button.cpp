// The colour button: its colours, drawing and the palette it drops down.
#include "highlighter/options/dfs_color_button.h"

#include "highlighter/options/color_button_palette.h"
#include "highlighter/options/guarded.h"
#include "highlighter/options/palette_geometry.h"

#include "platform/rtl/events.h"
#include "platform/rtl/resource_strings.h"
#include "platform/ui/screen.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

// The enabled and disabled arrow pixmaps are loaded once here and chosen per paint according to
// the enabled state.
TDFSColorButton::TDFSColorButton(QWidget* Parent)
    : QAbstractButton(Parent), OtherBtnCaption(LoadStr(4363)),
      arrow_(QStringLiteral(":/options/TSM_DFS_ARROW_BMP.png")),
      arrowDisabled_(QStringLiteral(":/options/TSM_DFS_ARROW_DISABLED_BMP.png"))
{
    resize(DefaultWidth, DefaultHeight);
    // Strong focus lets the button take focus by both tab and click; paintEvent draws a focus
    // rectangle when it has it.
    setFocusPolicy(Qt::StrongFocus);
    ResetDefaultColors();
    connect(this, &QAbstractButton::clicked, this, [this] { RunGuarded([this] { DropDown(); }); });
}

TDFSColorButton::~TDFSColorButton()
{
    // The palette's callbacks capture this, so they are cleared before the delete; nothing the
    // palette does during its own destruction can then reach a button that is being destroyed.
    if (palette_) {
        palette_->OnClosed = nullptr;
        palette_->OnSelected = nullptr;
        delete palette_.data();
    }
}

// Restores the grid defaults, sets every custom colour to white and resets the other colour to the
// button face.
void TDFSColorButton::ResetDefaultColors()
{
    FillDefaultPalette(paletteColors_);
    for (int y = 1; y <= customColors_.YSize(); ++y)
        for (int x = 1; x <= customColors_.XSize(); ++x)
            customColors_.SetColor(x, y, clWhite);
    otherColor_ = clBtnFace;
}

QString TDFSColorButton::GetCustomColorsKey() const
{
    // For example, a parent named "Page" and a button named "Fore" give "Page.Fore"; without a
    // parent, only the button's own name is used.
    return parentWidget() ? parentWidget()->objectName() + QLatin1Char('.') + objectName() : objectName();
}

void TDFSColorButton::ColorChanged()
{
    Fire(OnColorChange, static_cast<TObject*>(this));
}

void TDFSColorButton::SetColor(TColor Value)
{
    // Setting the current colour again neither repaints nor fires OnColorChange.
    if (Value == color_)
        return;
    color_ = Value;
    update();
    ColorChanged();
}

void TDFSColorButton::SetPaletteColors(const TColorArrayClass& Value)
{
    // Assign takes a non-const pointer, hence the const_cast; the contents are copied into
    // paletteColors_.
    paletteColors_.Assign(const_cast<TColorArrayClass*>(&Value));
}

void TDFSColorButton::SetCustomColors(const TColorArrayClass& Value)
{
    customColors_.Assign(const_cast<TColorArrayClass*>(&Value));
}

void TDFSColorButton::SetStyle(TButtonStyle Value)
{
    style_ = Value;
    update();
}

void TDFSColorButton::SetFlat(bool Value)
{
    flat_ = Value;
    update();
}

void TDFSColorButton::DropDown()
{
    // Only one palette at a time: a click while one is open does nothing.
    if (palette_)
        return;
    auto* dropped = new TTSM_DFSColorButtonPalette(this);
    dropped->btnOther->setText(OtherBtnCaption);
    // SelectCurrent searches PaletteColors, so it must run after the Assign; when no cell matches,
    // it replaces the other colour set just before with color_.
    dropped->SetOtherColor(otherColor_);
    dropped->PaletteColors.Assign(&paletteColors_);
    dropped->CustomColors.Assign(&customColors_);
    dropped->SelectCurrent(color_);
    // Choices go through SetColor, so picking the colour already shown fires no change.
    dropped->OnSelected = [this](TObject*, TColor Chosen) { SetColor(Chosen); };
    dropped->OnClosed = [this](TObject*) { PaletteClosed(); };
    const QRect buttonRect(mapToGlobal(QPoint(0, 0)), size());
    // The button's rectangle is turned into global coordinates so that DropPosition can compare it
    // with the screen's work area.
    dropped->move(palette::DropPosition(buttonRect, dropped->frameSize(), Screen().WorkAreaRect()));
    // palette_ is set before the repaint, so the button draws as pressed for as long as the
    // palette is open.
    palette_ = dropped;
    update();
    dropped->show();
    // Activation gives the palette keyboard input, so Escape reaches its keyPressEvent.
    dropped->activateWindow();
}

void TDFSColorButton::PaletteClosed()
{
    // Only the custom colours edited in the dialog are copied back; the palette's other colour is
    // not kept by the button.
    if (palette_)
        customColors_.Assign(&palette_->CustomColors);
    palette_ = nullptr;
    update();
}

void TDFSColorButton::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // A second press, as the first one was.
    mousePressEvent(Event);
}

void TDFSColorButton::enterEvent(QEnterEvent* Event)
{
    QAbstractButton::enterEvent(Event);
    if (!mouseInside_) {
        mouseInside_ = true;
        // A flat button draws a bevel only while hovered, so only flat buttons need a repaint when
        // the pointer crosses the edge.
        if (flat_)
            update();
    }
}

void TDFSColorButton::leaveEvent(QEvent* Event)
{
    QAbstractButton::leaveEvent(Event);
    if (mouseInside_) {
        mouseInside_ = false;
        if (flat_)
            update();
    }
}

void TDFSColorButton::changeEvent(QEvent* Event)
{
    QAbstractButton::changeEvent(Event);
    // An enabled change switches the arrow pixmap and the swatch brush, so the button must
    // repaint.
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::EnabledChange)
        update();
}

void TDFSColorButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    // The button looks pressed while it is held down and also for as long as its palette is open.
    const bool pressed = isDown() || palette_;
    QRect rect = this->rect();
    if (pressed) {
        painter.setPen(SystemColorOf(win::COLOR_WINDOWFRAME));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        rect.adjust(1, 1, -1, -1);
        painter.setPen(SystemColorOf(win::COLOR_BTNSHADOW));
        painter.setBrush(SystemColorOf(win::COLOR_BTNFACE));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setBrush(Qt::NoBrush);
    } else if (!flat_ || mouseInside_ || hasFocus()) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.features = QStyleOptionButton::None;
        if (!isEnabled())
            option.state &= ~QStyle::State_Enabled;
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
    } else {
        painter.fillRect(rect, SystemColorOf(win::COLOR_BTNFACE));
    }

    // The content: moved one pixel while pressed, the swatch on the left, the arrow on the right.
    QRect content = this->rect().adjusted(3, 3, -3, -3);
    if (pressed)
        content.translate(1, 1);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = content;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    // On a 40-pixel-wide unpressed button, the content spans x 3..36, and the swatch spans x
    // 6..23, leaving room on the right for the arrow.
    const QRect swatch = content.adjusted(1, 1, -1, -1).adjusted(2, 1, -2 - 10, -1);
    painter.setPen(SystemColorOf(win::COLOR_WINDOWFRAME));
    if (isEnabled()) {
        painter.setBrush(ColorToQColor(color_));
    } else {
        painter.setBrush(QBrush(SystemColorOf(win::COLOR_BTNSHADOW), Qt::Dense4Pattern));
    }
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    painter.setBrush(Qt::NoBrush);

    // In that example the separator lines fall at x 27 and 28, and the arrow starts at x 30,
    // centred vertically in the content.
    const int separator = swatch.right() + 4;
    painter.setPen(SystemColorOf(win::COLOR_BTNSHADOW));
    painter.drawLine(separator, content.top() + 1, separator, content.bottom() - 1);
    painter.setPen(SystemColorOf(win::COLOR_BTNHIGHLIGHT));
    painter.drawLine(separator + 1, content.top() + 1, separator + 1, content.bottom() - 1);
    const QPixmap& arrow = isEnabled() ? arrow_ : arrowDisabled_;
    painter.drawPixmap(separator + 3, content.top() + (content.height() - arrow.height()) / 2, arrow);
}
