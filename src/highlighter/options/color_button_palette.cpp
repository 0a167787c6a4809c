// The palette window: drawing, hit testing, selection and closing.
#include "highlighter/options/color_button_palette.h"

#include "highlighter/options/color_dialog.h"
#include "highlighter/options/custom_color_entries.h"
#include "highlighter/options/guarded.h"
#include "highlighter/options/palette_geometry.h"

#include "platform/rtl/events.h"
#include "platform/rtl/resource_strings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The default colours, row by row (y 1..5), x 1..4 in each row.
constexpr win::COLORREF DefaultPalette[palette::Rows][palette::Columns] = {
    {win::RGB(255, 255, 255), win::RGB(0, 0, 0), win::RGB(191, 191, 191), win::RGB(127, 127, 127)},
    {win::RGB(255, 0, 0), win::RGB(127, 0, 0), win::RGB(255, 255, 0), win::RGB(127, 127, 0)},
    {win::RGB(0, 255, 0), win::RGB(0, 127, 0), win::RGB(0, 255, 255), win::RGB(0, 127, 127)},
    {win::RGB(0, 0, 255), win::RGB(0, 0, 127), win::RGB(255, 0, 255), win::RGB(127, 0, 127)},
    {win::RGB(191, 215, 191), win::RGB(159, 191, 239), win::RGB(255, 247, 239), win::RGB(159, 159, 159)},
};

// A one-pixel frame: TopLeft on the top and left edges, BottomRight on the others; the rectangle
// shrinks by one.
void Frame3D(QPainter& Painter, QRect& Rect, const QColor& TopLeft, const QColor& BottomRight)
{
    // Each side is drawn on the rectangle's current edge before it shrinks by one pixel, so
    // repeated calls on the same rectangle draw concentric rings, each one pixel further in.
    Painter.setPen(TopLeft);
    Painter.drawLine(Rect.topLeft(), Rect.topRight());
    Painter.drawLine(Rect.topLeft(), Rect.bottomLeft());
    Painter.setPen(BottomRight);
    Painter.drawLine(Rect.bottomLeft(), Rect.bottomRight());
    Painter.drawLine(Rect.topRight(), Rect.bottomRight());
    Rect.adjust(1, 1, -1, -1);
}

} // namespace

// Index is or-ed with clSystemColor so that ColorToQColor resolves it as a system colour rather
// than an RGB value.
QColor SystemColorOf(int Index)
{
    return ColorToQColor(clSystemColor | Index);
}

void FillDefaultPalette(TColorArrayClass& Colors)
{
    // Grid coordinates run from 1, but the table is indexed from 0, hence the -1 offsets; for
    // example, cell (2, 1) takes DefaultPalette[0][1], which is black.
    for (int y = 1; y <= palette::Rows; ++y)
        for (int x = 1; x <= palette::Columns; ++x)
            Colors.SetColor(x, y, TColor(DefaultPalette[y - 1][x - 1]));
}

// otherColor_ stays at clBtnFace until SetOtherColor gives the swatch a real colour.
TTSM_DFSColorButtonPalette::TTSM_DFSColorButtonPalette(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::FramelessWindowHint), otherColor_(clBtnFace)
{
    // Once a close is accepted, Qt deletes the widget, so OnClosed is the last point at which an
    // owner can read the palette's members.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, mouseMoveEvent would only arrive while a button is held, and the hot cell
    // would not follow a hovering pointer.
    setMouseTracking(true);
    FillDefaultPalette(PaletteColors);
    btnOther = new QPushButton(LoadStr(4363), this);
    btnOther->setObjectName(QStringLiteral("btnOther"));
    btnOther->setGeometry(2, palette::OtherTop, palette::OtherWidth, palette::OtherHeight);
    connect(btnOther, &QPushButton::clicked, this, [this] { RunGuarded([this] { OtherClick(); }); });
    setFixedSize(palette::ClientWidth, palette::ClientHeight);
    // The application losing activation closes the palette, unless the colour dialog is up.
    deactivation_ = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
        // A deactivation while the colour dialog is open is ignored, because the modal dialog
        // itself takes the activation away from the palette.
        if (State != Qt::ApplicationActive && !dialogOpen_)
            close();
    });
}

TTSM_DFSColorButtonPalette::~TTSM_DFSColorButtonPalette()
{
    // Disconnecting an already broken connection does nothing, so this is harmless after
    // closeEvent has disconnected it.
    disconnect(deactivation_);
}

void TTSM_DFSColorButtonPalette::SetOtherColor(TColor Value)
{
    otherColor_ = Value;
    // Only the swatch cell's rectangle is repainted; the grid cells do not depend on otherColor_.
    update(palette::CellRect(palette::SwatchCell));
}

void TTSM_DFSColorButtonPalette::SelectCurrent(TColor Color)
{
    // Colours are compared by RGB value, so different TColor encodings of the same RGB value
    // match; the scan is row-major, so the first matching cell wins.
    const win::COLORREF rgb = ColorToRGB(Color);
    for (int y = 1; y <= palette::Rows; ++y)
        for (int x = 1; x <= palette::Columns; ++x)
            if (ColorToRGB(PaletteColors.Color(x, y)) == rgb) {
                hotCell_ = QPoint(x, y);
                update();
                return;
            }
    // With no matching cell, hotCell_ keeps its previous value, which is (-1, -1) on a fresh
    // palette, so no cell is drawn hot.
    SetOtherColor(Color);
}

TColor TTSM_DFSColorButtonPalette::CellColor(QPoint Cell) const
{
    // The swatch cell takes its colour from otherColor_; every grid cell takes it from
    // PaletteColors.
    return Cell == palette::SwatchCell ? otherColor_ : PaletteColors.Color(Cell.x(), Cell.y());
}

void TTSM_DFSColorButtonPalette::DrawCell(QPainter& Painter, QPoint Cell, bool Hot)
{
    // If CellRect spans x 0..17, the rect becomes 0..16; three frames shrink it to 3..13, and the
    // fill below grows it back to 3..14 on the right and bottom.
    QRect rect = palette::CellRect(Cell, width()).adjusted(0, 0, -1, -1);
    // A hot cell gets a dark, light, dark ring; a normal cell gets a window-coloured ring and then
    // two bevel rings with shadow on the top-left and light on the bottom-right.
    if (Hot) {
        Frame3D(Painter, rect, SystemColorOf(win::COLOR_3DDKSHADOW), SystemColorOf(win::COLOR_3DDKSHADOW));
        Frame3D(Painter, rect, SystemColorOf(win::COLOR_BTNHIGHLIGHT), SystemColorOf(win::COLOR_BTNHIGHLIGHT));
        Frame3D(Painter, rect, SystemColorOf(win::COLOR_3DDKSHADOW), SystemColorOf(win::COLOR_3DDKSHADOW));
    } else {
        Frame3D(Painter, rect, SystemColorOf(win::COLOR_WINDOW), SystemColorOf(win::COLOR_WINDOW));
        Frame3D(Painter, rect, SystemColorOf(win::COLOR_BTNSHADOW), SystemColorOf(win::COLOR_BTNHIGHLIGHT));
        Frame3D(Painter, rect, SystemColorOf(win::COLOR_3DDKSHADOW), SystemColorOf(win::COLOR_3DLIGHT));
    }
    Painter.fillRect(rect.adjusted(0, 0, 1, 1), ColorToQColor(CellColor(Cell)));
}

void TTSM_DFSColorButtonPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background is filled first so that the one-pixel gaps between cells show the button-face
    // colour.
    painter.fillRect(rect(), SystemColorOf(win::COLOR_BTNFACE));
    for (int y = 1; y <= palette::Rows; ++y)
        for (int x = 1; x <= palette::Columns; ++x)
            DrawCell(painter, QPoint(x, y), hotCell_ == QPoint(x, y));
    // The swatch is drawn after the grid, using the same hot test, so hovering it is shown like
    // hovering any grid cell.
    DrawCell(painter, palette::SwatchCell, hotCell_ == palette::SwatchCell);
    painter.setPen(SystemColorOf(win::COLOR_BTNSHADOW));
    // A shadow line with a highlight line beneath it forms an etched horizontal divider across the
    // window.
    painter.drawLine(2, palette::ShadowLineY, width() - 2, palette::ShadowLineY);
    painter.setPen(SystemColorOf(win::COLOR_BTNHIGHLIGHT));
    painter.drawLine(2, palette::HighlightLineY, width() - 2, palette::HighlightLineY);
}

void TTSM_DFSColorButtonPalette::mouseMoveEvent(QMouseEvent* Event)
{
    // CellAt yields NoCell between or outside cells; in that case the last hot cell is kept
    // instead of being cleared.
    const QPoint cell = palette::CellAt(Event->position().toPoint(), width());
    if (cell != palette::NoCell && cell != hotCell_) {
        hotCell_ = cell;
        update();
    }
}

void TTSM_DFSColorButtonPalette::mouseReleaseEvent(QMouseEvent* Event)
{
    // A release outside every cell fires no OnSelected, but the palette still closes below.
    const QPoint cell = palette::CellAt(Event->position().toPoint(), width());
    RunGuarded([&] {
        if (OnSelected && cell != palette::NoCell)
            Fire(OnSelected, static_cast<TObject*>(this), CellColor(cell));
    });
    close();
}

void TTSM_DFSColorButtonPalette::keyPressEvent(QKeyEvent* Event)
{
    // Escape closes without choosing, so the owner sees only OnClosed.
    if (Event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(Event);
}

void TTSM_DFSColorButtonPalette::closeEvent(QCloseEvent* Event)
{
    // While the colour dialog runs, every close request is refused, including those from a release
    // or from Escape.
    if (dialogOpen_) {
        Event->ignore();
        return;
    }
    Event->accept();
    // The widget is deleted after this accept, so the application-state slot must not be able to
    // call close on it again.
    disconnect(deactivation_);
    // OnClosed fires before the deferred deletion, so the receiver can still copy CustomColors out
    // of the palette.
    RunGuarded([this] { Fire(OnClosed, static_cast<TObject*>(this)); });
}

void TTSM_DFSColorButtonPalette::OtherClick()
{
    // The dialog works on copies; the swatch and the custom colours change only if the dialog is
    // accepted.
    TColor color = otherColor_;
    QStringList entries = CustomColorEntries(CustomColors);
    // The flag is cleared on both the normal and the exception path, otherwise the palette could
    // never close again.
    dialogOpen_ = true;
    bool accepted = false;
    try {
        accepted = ExecuteColorDialog(this, color, entries);
    } catch (...) {
        dialogOpen_ = false;
        throw;
    }
    dialogOpen_ = false;
    // A cancel leaves the palette open and unchanged.
    if (!accepted)
        return;
    SetOtherColor(color);
    ReadCustomColorEntries(entries, CustomColors);
    // The swatch is updated first, so OnSelected receives the colour that was just stored.
    Fire(OnSelected, static_cast<TObject*>(this), otherColor_);
    close();
}
