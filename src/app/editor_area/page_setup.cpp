// The page setup's margins on the printer's page.
#include "app/editor_area/page_setup.h"

#include "platform/print/print_support.h"

#include <QMarginsF>
#include <QPagedPaintDevice>
#include <cmath>

namespace {

int Inset(int Thousandths, int Dpi)
{
    // A margin in thousandths of an inch becomes device pixels, rounded to the nearest: 500 at 600
    // dpi is 300.
    return int(std::lround(double(Thousandths) * Dpi / 1000.0));
}

} // namespace

QRect PrintRectInMargins(const TPageSetup& Setup, QSize PhysicalSize, int DpiX, int DpiY)
{
    // Left and top come in from the paper's corner, and right and bottom from its far edges: 5100
    // pixels wide with a right margin of 750 at 600 dpi puts the right edge at 4650.
    return {QPoint(Inset(Setup.MarginLeft, DpiX), Inset(Setup.MarginTop, DpiY)),
            QPoint(PhysicalSize.width() - Inset(Setup.MarginRight, DpiX),
                   PhysicalSize.height() - Inset(Setup.MarginBottom, DpiY))};
}

QRect PrintRectInMargins(const TPageSetup& Setup, IPrintSupport& Print)
{
    const QPagedPaintDevice& printer = Print.Printer();
    const QRect rect = PrintRectInMargins(Setup, Print.PaperRect().size(), printer.logicalDpiX(), printer.logicalDpiY());
    // In full-page mode the painter's origin is the paper's corner already, so no shift is needed.
    if (Print.FullPage())
        return rect;
    // The painter starts at the corner of the printer's own printable area, not at the paper's:
    // the margins stay counted from the paper's edges.
    return rect.translated(-Print.PageRect().topLeft());
}

void ApplyPageSetup(const TPageSetup& Setup, QPagedPaintDevice& Printer)
{
    // The settings keep thousandths of an inch: 750 becomes 0.75 inch.
    Printer.setPageMargins(QMarginsF(Setup.MarginLeft / 1000.0, Setup.MarginTop / 1000.0, Setup.MarginRight / 1000.0,
                                     Setup.MarginBottom / 1000.0),
                           QPageLayout::Inch);
}

void ReadPageSetup(TPageSetup& Setup, const QPagedPaintDevice& Printer)
{
    const QMarginsF margins = Printer.pageLayout().margins(QPageLayout::Inch);
    // The reverse of ApplyPageSetup, rounded to the nearest thousandth: 0.75 inch reads back as
    // 750.
    Setup.MarginLeft = int(std::lround(margins.left() * 1000));
    Setup.MarginTop = int(std::lround(margins.top() * 1000));
    Setup.MarginRight = int(std::lround(margins.right() * 1000));
    Setup.MarginBottom = int(std::lround(margins.bottom() * 1000));
}
