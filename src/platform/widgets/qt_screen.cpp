// TQtScreen.
#include "platform/widgets/qt_screen.h"

#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// Only the hourglass and app-start kinds get their own Qt shapes; every other kind falls back to
// the arrow, crDefault included.
Qt::CursorShape ShapeOf(TCursor Cursor)
{
    switch (Cursor) {
    case crHourGlass: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

// Qt keeps override cursors on a stack, so one entry is pushed when leaving crDefault, replaced in
// place between non-default cursors and popped on return. A single restore therefore always clears
// it.
void TQtScreen::ShowCursor(TCursor Previous, TCursor Cursor)
{
    if (Cursor == crDefault)
        QGuiApplication::restoreOverrideCursor();
    else if (Previous == crDefault)
        QGuiApplication::setOverrideCursor(ShapeOf(Cursor));
    else
        QGuiApplication::changeOverrideCursor(ShapeOf(Cursor));
}

QStringList TQtScreen::Fonts() const
{
    return QFontDatabase::families();
}

QRect TQtScreen::WorkAreaRect() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, for example when there is no display, the result is an empty
    // rectangle.
    return screen ? screen->availableGeometry() : QRect();
}

int TQtScreen::PixelsPerInch() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The vertical logical DPI is rounded, so 95.6 gives 96; 96 is also the fallback when there is
    // no screen.
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
}
