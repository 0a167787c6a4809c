// The preview printer: recording pages, the device they are laid out for, paginating an editor's
// text and printing the pages.
#include "editor/preview_printer.h"

#include "editor/custom_syntax_memo.h"
#include "editor/document/memo_strings.h"
#include "editor/printer.h"
#include "editor/widgets/preview_form.h"

#include "platform/ui/screen.h"
#include "platform/widgets/prompt_service.h"

#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

// The hourglass over the program while it lives.
class THourGlassCursor {
public:
    // The destructor sets the default cursor, not the one in use before, so an outer cursor is
    // lost when this object goes out of scope.
    THourGlassCursor() { Screen().SetCursor(crHourGlass); }
    ~THourGlassCursor() { Screen().SetCursor(crDefault); }
    THourGlassCursor(const THourGlassCursor&) = delete;
    THourGlassCursor& operator=(const THourGlassCursor&) = delete;
};

QPageLayout::Orientation PageOrientation(TPrinterOrientation Orientation)
{
    // Every orientation other than poLandscape maps to portrait.
    return Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

// Qt plays a picture scaled by the device's resolution over the screen's: that scale is taken
// out, so that the page's own frame maps onto Target alone.
void DrawPage(QPainter& Painter, const TMetafile& Page, const QRect& Target)
{
    // A page with no width or height is skipped, which also avoids setting an empty painter
    // window.
    if (Page.Width() <= 0 || Page.Height() <= 0)
        return;
    const QPaintDevice& device = *Painter.device();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // When there is no primary screen, 96 dots per inch is used for both axes.
    const qreal screenX = screen ? screen->logicalDotsPerInchX() : 96;
    const qreal screenY = screen ? screen->logicalDotsPerInchY() : 96;
    Painter.save();
    // With the window set to the page's own size and the viewport to Target, page coordinates map
    // onto Target.
    Painter.setWindow(0, 0, Page.Width(), Page.Height());
    Painter.setViewport(Target);
    // Example: a 96-dpi screen and a 600-dpi printer give a scale of 0.16, which cancels Qt's
    // 600/96 enlargement of the picture.
    Painter.scale(qRound(screenX) / qreal(device.logicalDpiX()), qRound(screenY) / qreal(device.logicalDpiY()));
    Painter.drawPicture(0, 0, Page.Picture());
    // Restoring keeps the caller's painter state unchanged for the next page.
    Painter.restore();
}

TPreviewPrinter::TPreviewPrinter(TComponent* AOwner) : TComponent(AOwner) {}

TPreviewPrinter::~TPreviewPrinter() = default;

void TPreviewPrinter::SetUnits(TUnits Value)
{
    units_ = Value;
    // Values are divided by this factor, so 2.54 cm at 600 pixels per inch gives 600 pixels.
    unitFactor_ = Value == unCentimeters ? 2.54 : 1.0;
}

int TPreviewPrinter::HorzUnitsToPixels(double Value) const
{
    // Example: 1.5 inches at 300 pixels per inch gives 450; lrint rounds to the nearest pixel.
    return int(std::lrint(pixelsPerInchX_ * Value / unitFactor_));
}

int TPreviewPrinter::VertUnitsToPixels(double Value) const
{
    return int(std::lrint(pixelsPerInchY_ * Value / unitFactor_));
}

void TPreviewPrinter::Status(const QString& Message, int PageNum, int StatusType)
{
    if (OnStatus)
        OnStatus(this, Message, PageNum, StatusType);
}

// The pages are laid out for the program's printer, which prints them: the printer chosen, or the
// PDF file it writes when the system has none.
void TPreviewPrinter::ReadReferenceDevice()
{
    QPagedPaintDevice& printer = PrintSupport().Printer();
    // The orientation is set before the layout is read, so the width and height follow it.
    printer.setPageOrientation(PageOrientation(Orientation));
    const QPageLayout layout = printer.pageLayout();
    // A printer's logical dots per inch are its resolution.
    const QRect paper = layout.fullRectPixels(printer.logicalDpiX());
    const QRect printable = layout.paintRectPixels(printer.logicalDpiX());
    pixelsPerInchX_ = printer.logicalDpiX();
    pixelsPerInchY_ = printer.logicalDpiY();
    physicalWidth_ = paper.width();
    physicalHeight_ = paper.height();
    physicalOffsetX_ = printable.left();
    physicalOffsetY_ = printable.top();
    // Example: on a 96-dpi screen the fallback page is 816 by 1056 pixels with no margins offset.
    if (physicalWidth_ <= 0) {
        // A printer without a page: a letter page at the screen's resolution.
        const int dpi = Screen().PixelsPerInch();
        pixelsPerInchX_ = pixelsPerInchY_ = dpi;
        physicalWidth_ = int(std::lrint(dpi * 8.5));
        physicalHeight_ = int(std::lrint(dpi * 11.0));
        physicalOffsetX_ = physicalOffsetY_ = 0;
    }
}

void TPreviewPrinter::BeginDoc()
{
    inDocument_ = true;
    // Any earlier pages are dropped, and the document always starts with one open page.
    pageCanvas_.reset();
    pages_.clear();
    NewPage();
}

void TPreviewPrinter::NewPage()
{
    // Pages are added only between BeginDoc and EndDoc.
    if (!inDocument_)
        throw EAssertionFailed(QStringLiteral("Assertion failure"));
    // The device is read again for each page, so every page takes the printer's size at the moment
    // it is opened.
    ReadReferenceDevice();
    pages_.push_back(std::make_unique<TMetafile>());
    TMetafile& page = *pages_.back();
    page.SetWidth(physicalWidth_);
    page.SetHeight(physicalHeight_);
    auto canvas = std::make_unique<TPageMetaFileCanvas>(page, pixelsPerInchY_);
    QPainter& painter = canvas->Painter();
    // A following page keeps the previous page's font, brush and pen. The first page gets 10-point
    // Arial: at 600 pixels per inch that is 83 pixels.
    if (pageCanvas_) {
        const QPainter& previous = pageCanvas_->Painter();
        painter.setFont(previous.font());
        painter.setBrush(previous.brush());
        painter.setPen(previous.pen());
    } else {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(int(std::lrint(10.0 * pixelsPerInchY_ / 72)));
        painter.setFont(font);
        painter.setBrush(Qt::NoBrush);
    }
    // The previous canvas is freed only here, after its pen and font have been copied.
    pageCanvas_ = std::move(canvas);
    // Canvas() sets this again, so EndDoc can drop a last page that was opened but never drawn on.
    canvasUsed_ = false;
    Status(QString::asprintf("Paginating page %d", PageCount()), PageCount(), stPaginating);
}

void TPreviewPrinter::EndDoc()
{
    inDocument_ = false;
    // The canvas is released before its page may be removed below.
    pageCanvas_.reset();
    if (!canvasUsed_ && !pages_.empty())
        pages_.pop_back();
    Status(QStringLiteral("Pagination Complete"), -1, stPaginationComplete);
}

TPageMetaFileCanvas& TPreviewPrinter::Canvas()
{
    // Drawing is refused before BeginDoc and after EndDoc.
    if (!inDocument_ || !pageCanvas_)
        throw EAssertionFailed(QStringLiteral("Canvas is not available before BeginDoc"));
    canvasUsed_ = true;
    return *pageCanvas_;
}

// The pages are laid out in inches whatever the unit, one page after another until the editor's
// text ends.
void TPreviewPrinter::PaginateSyntaxMemo(TCustomSyntaxMemo& Editor)
{
    THourGlassCursor hourGlass;
    const TUnits units = units_;
    // The margins are read as inches here; the caller's unit is restored on both the normal and
    // the exception paths.
    SetUnits(unInches);
    TSyntaxMemoStrings& lines = Editor.Lines();
    // Updates to the editor's lines are held for the whole pagination and released on both paths.
    lines.BeginUpdate();
    try {
        BeginDoc();
        for (int page = 1;; ++page) {
            // The body is rebuilt for each page from the size NewPage read. The last pixel is
            // subtracted because a QRect made from two corners includes both of them.
            const QRect body(QPoint(HorzUnitsToPixels(textOptions_.MarginLeft), VertUnitsToPixels(textOptions_.MarginTop)),
                             QPoint(physicalWidth_ - HorzUnitsToPixels(textOptions_.MarginRight) - 1,
                                    physicalHeight_ - VertUnitsToPixels(textOptions_.MarginBottom) - 1));
            // Canvas() marks the page as used before RenderPage runs, so the page on which
            // RenderPage returns false is kept by EndDoc.
            if (!Editor.RenderPage(Canvas().Painter(), body, page))
                break;
            NewPage();
        }
        EndDoc();
    } catch (...) {
        SetUnits(units);
        lines.EndUpdate();
        throw;
    }
    SetUnits(units);
    lines.EndUpdate();
}

void TPreviewPrinter::Preview()
{
    // A preview cannot start while a document is still being paginated.
    if (inDocument_)
        throw EAssertionFailed(QStringLiteral("Assertion failure"));
    TPreviewForm form(*this);
    form.ShowModal();
}

bool TPreviewPrinter::PrintWithDialog()
{
    IPrintSupport& print = PrintSupport();
    // No value means the dialog was cancelled. The chosen pages are 1-based and are passed to
    // PrintPages from 0.
    const std::optional<TPageSpan> pages = print.ChoosePages(PageCount(), ExecModal);
    if (!pages)
        return false;
    // The copies are printed one after another, not by the printer.
    const int copies = print.CopyCount();
    print.SetCopyCount(1);
    for (int copy = 0; copy < copies; ++copy)
        PrintPages(pages->First - 1, pages->Last - 1);
    print.SetCopyCount(copies);
    return true;
}

void TPreviewPrinter::PrintPages(int First, int Last)
{
    // The range is clamped to the existing pages; with no pages, Last is -1 and nothing prints.
    First = std::max(First, 0);
    Last = std::min(Last, PageCount() - 1);
    if (First > Last)
        return;
    THourGlassCursor hourGlass;
    IPrintSupport& print = PrintSupport();
    QPagedPaintDevice& printer = print.Printer();
    printer.setPageOrientation(PageOrientation(Orientation));
    print.SetDocName(Title);
    // Page coordinates are paper coordinates: each recording fills the sheet.
    const bool fullPage = print.FullPage();
    // Full-page mode makes printer.width and printer.height the whole sheet, matching the recorded
    // page frames.
    print.SetFullPage(true);
    try {
        QPainter painter;
        // When begin fails, the catch below still puts back the printer's earlier full-page
        // setting.
        if (!painter.begin(&printer))
            throw EPrinter(QStringLiteral("The printer cannot start the document"));
        const QRect paper(0, 0, printer.width(), printer.height());
        for (int page = First; page <= Last; ++page) {
            Status(QString::asprintf("Printing page %d", page + 1), page + 1, stPrinting);
            // begin already opens the first sheet, so a new page is requested only from the second
            // page on.
            if (page > First && !printer.newPage())
                throw EPrinter(QStringLiteral("The printer cannot start a new page"));
            DrawPage(painter, *pages_[std::size_t(page)], paper);
        }
    } catch (...) {
        // The painter is destroyed on leaving the try block, which ends the printer document
        // before the job is reported complete.
        print.SetFullPage(fullPage);
        throw;
    }
    print.SetFullPage(fullPage);
    Status(QStringLiteral("Print Job Complete"), -1, stJobComplete);
}
