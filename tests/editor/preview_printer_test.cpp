// The preview printer: pages recorded from an editor for the program's printer, the page life
// cycle, units, status reports, and the pages printed into a PDF file.
#include "pdf_printer.h"

#include "editor/custom_syntax_memo.h"
#include "editor/preview_printer.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using TStatus = std::tuple<std::string, int, int>;

// The program's printer at Dpi dots per inch while it lives.
class TPrinterResolution {
public:
    // The current resolution is read before Dpi is set, so the destructor restores it even when an
    // assertion ends the test early.
    explicit TPrinterResolution(int Dpi) : previous_(ProgramPrinter().resolution()) { ProgramPrinter().setResolution(Dpi); }
    ~TPrinterResolution() { ProgramPrinter().setResolution(previous_); }
    // Copies are deleted, so only one object ever restores the saved resolution.
    TPrinterResolution(const TPrinterResolution&) = delete;
    TPrinterResolution& operator=(const TPrinterResolution&) = delete;

private:
    int previous_;
};

} // namespace

// The pages are laid out for the program's printer, which prints them (into a PDF file when the
// system has no printer): its paper at its resolution.
TEST(PreviewPrinter, PaginatesAnEditorOnThePrintersPages)
{
    // Created first, so the program's printer writes to a temporary PDF on a letter page with
    // half-inch margins. The 8.5 by 11 inch checks below rely on this.
    TPdfPrinter pdf;
    TCustomSyntaxMemo memo;
    memo.SetText(NumberedLines(100));
    int lineHeight = 0;
    int firstTop = -1;
    // The spy keeps the height and top of the first text row drawn; the page arithmetic below is
    // built on these two values.
    memo.Renderer().Spy = [&](const TRenderTrace& Trace) {
        if (Trace.Step == rsText && firstTop < 0) {
            lineHeight = Trace.Rect.height();
            firstTop = Trace.Rect.top();
        }
    };
    TPreviewPrinter printer;
    // Centimetres only change how units convert to pixels; pagination still measures its margins
    // in inches.
    printer.SetUnits(unCentimeters);
    printer.PaginateSyntaxMemo(memo);
    memo.Renderer().Spy = nullptr;

    const int dpi = printer.PixelsPerInchY();
    EXPECT_EQ(dpi, ProgramPrinter().logicalDpiY());
    // 8.5 inches need not be a whole number of pixels: at 75 dpi the width is 637.5, which lrint
    // rounds to 638.
    EXPECT_EQ(printer.PhysicalWidth(), int(std::lrint(8.5 * dpi)));
    EXPECT_EQ(printer.PhysicalHeight(), 11 * dpi);
    // One-inch margins (pagination works in inches whatever the unit), the header three lines.
    EXPECT_EQ(firstTop, dpi + 3 * lineHeight);
    // The page height less two one-inch margins.
    const int body = printer.PhysicalHeight() - 2 * dpi;
    // Seven line heights of the body are not available for text rows. For example, at 600 dpi the
    // body is 6600 - 1200 = 5400 pixels; with lineHeight 100 that gives (5400 - 700) / 100 = 47
    // rows, and 100 lines need ceil(100 / 47) = 3 pages.
    const int rowsPerPage = (body - 7 * lineHeight) / lineHeight;
    EXPECT_EQ(printer.PageCount(), (100 + rowsPerPage - 1) / rowsPerPage);
    EXPECT_EQ(printer.Page(0).Width(), printer.PhysicalWidth());
    EXPECT_EQ(printer.Page(0).Height(), printer.PhysicalHeight());
    EXPECT_EQ(printer.Units(), unCentimeters);
    // 2.54 centimetres are one inch, so they give exactly dpi pixels.
    EXPECT_EQ(printer.HorzUnitsToPixels(2.54), dpi);
    // Pagination only reads the editor; its text comes back unchanged.
    EXPECT_EQ(memo.TextStore().GetText(0, memo.TextLength()), NumberedLines(100));

    TCustomSyntaxMemo empty;
    // An empty editor still yields one page, not zero.
    printer.PaginateSyntaxMemo(empty);
    EXPECT_EQ(printer.PageCount(), 1);
}

// The preview lays the text out as the printer prints it: the same rows, cut at the same places,
// on as many pages, also on paper narrower than a letter page.
TEST(PreviewPrinter, LaysOutTheRowsThePrinterPrints)
{
    TPdfPrinter pdf;
    // A4 with one-inch margins is narrower than the letter page, so lines wrap at a different
    // width.
    ProgramPrinter().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(1, 1, 1, 1), QPageLayout::Inch));
    TCustomSyntaxMemo memo;
    std::string text;
    // Lines of 10 to 19 words of six characters each are 60 to 114 columns long, enough to wrap.
    for (int words = 10; words < 20; ++words) {
        for (int word = 0; word < words; ++word)
            text += "word" + std::to_string(word % 10) + " ";
        text += "\r";
    }
    memo.SetText(text);
    // Only rsText traces are collected while Print runs. The spy is cleared afterwards so later
    // drawing adds nothing.
    const auto rows = [&memo](const std::function<void()>& Print) {
        std::vector<std::string> texts;
        memo.Renderer().Spy = [&texts](const TRenderTrace& Trace) {
            if (Trace.Step == rsText)
                texts.push_back(Trace.Text);
        };
        Print();
        memo.Renderer().Spy = nullptr;
        return texts;
    };
    const std::vector<std::string> printed = rows([&memo] { memo.Print(); });
    TPreviewPrinter printer; // one-inch margins
    const std::vector<std::string> previewed = rows([&] { printer.PaginateSyntaxMemo(memo); });
    // More than twelve text rows from ten lines means some lines really wrapped.
    EXPECT_GT(printed.size(), 12u) << "the fixture is meant to wrap its lines";
    EXPECT_EQ(previewed, printed);
    // memo.Print wrote the PDF, so the preview's page count is checked against the pages actually
    // printed.
    EXPECT_EQ(printer.PageCount(), pdf.Pages());
}

TEST(PreviewPrinter, ALastPageNeverDrawnOnIsDropped)
{
    TPreviewPrinter printer;
    // Only the first page is drawn on. The page opened by NewPage gets no Canvas call, so EndDoc
    // drops it.
    printer.BeginDoc();
    printer.Canvas();
    printer.NewPage();
    printer.EndDoc();
    EXPECT_EQ(printer.PageCount(), 1);

    printer.BeginDoc();
    printer.Canvas();
    printer.NewPage();
    // Here the second page is drawn on, so it is kept.
    printer.Canvas();
    printer.EndDoc();
    EXPECT_EQ(printer.PageCount(), 2);
}

TEST(PreviewPrinter, CallsOutsideADocumentFail)
{
    TPreviewPrinter printer;
    // Only EAssertionFailed is caught and turned into its message; any other exception leaves the
    // test.
    const auto message = [](const std::function<void()>& Call) {
        try {
            Call();
        } catch (const EAssertionFailed& e) {
            return e.Message;
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(message([&] { printer.Canvas(); }), QStringLiteral("Canvas is not available before BeginDoc"));
    EXPECT_EQ(message([&] { printer.NewPage(); }), QStringLiteral("Assertion failure"));
    printer.BeginDoc();
    EXPECT_EQ(message([&] { printer.Preview(); }), QStringLiteral("Assertion failure"));
    printer.EndDoc();
    // After EndDoc, the canvas is refused just as it is before BeginDoc.
    EXPECT_EQ(message([&] { printer.Canvas(); }), QStringLiteral("Canvas is not available before BeginDoc"));
}

TEST(PreviewPrinter, UnitsBecomePixelsHalvesToEven)
{
    TPdfPrinter pdf;
    const TPrinterResolution resolution(96);
    TPreviewPrinter printer;
    // An empty document takes the printer's resolution, so pixels per inch are 96 here.
    printer.BeginDoc();
    printer.EndDoc();
    ASSERT_EQ(printer.PixelsPerInchX(), 96);
    ASSERT_EQ(printer.PixelsPerInchY(), 96);
    // Sixty-fourths of an inch are exact: 1.5, 4.5, 7.5 and 10.5 pixels.
    const std::pair<int, int> cases[] = {{1, 2}, {3, 4}, {5, 8}, {7, 10}};
    for (const auto& [sixtyFourths, pixels] : cases) {
        EXPECT_EQ(printer.HorzUnitsToPixels(sixtyFourths / 64.0), pixels) << sixtyFourths;
        EXPECT_EQ(printer.VertUnitsToPixels(sixtyFourths / 64.0), pixels) << sixtyFourths;
    }
    printer.SetUnits(unCentimeters);
    // For centimetres the unit factor is 2.54 per inch, so 2.54 units are 96 pixels.
    EXPECT_EQ(printer.UnitFactor(), 2.54);
    EXPECT_EQ(printer.VertUnitsToPixels(2.54), 96);
}

// The status reports of a pagination and of a print job, and the pages as printed.
TEST(PreviewPrinter, PrintsItsPagesAndReportsTheSteps)
{
    TPdfPrinter pdf;
    TCustomSyntaxMemo memo;
    memo.SetText(NumberedLines(70));
    TPreviewPrinter printer;
    printer.Title = QStringLiteral("two pages");
    std::vector<TStatus> statuses;
    // Each report must name this printer as its sender.
    printer.OnStatus = [&](TObject* Sender, const QString& Message, int Page, int Type) {
        EXPECT_EQ(Sender, &printer);
        statuses.emplace_back(Message.toStdString(), Page, Type);
    };
    printer.PaginateSyntaxMemo(memo);
    ASSERT_EQ(printer.PageCount(), 2) << "the fixture is meant to fill two pages";
    // Pages are reported from 1 as they are laid out, and completion carries page -1.
    EXPECT_EQ(statuses, (std::vector<TStatus>{{"Paginating page 1", 1, stPaginating},
                                              {"Paginating page 2", 2, stPaginating},
                                              {"Pagination Complete", -1, stPaginationComplete}}));

    statuses.clear();
    // The requested range -3 to 9 reaches past both ends, yet only the two existing pages are
    // printed.
    printer.PrintPages(-3, 9);
    EXPECT_EQ(statuses, (std::vector<TStatus>{{"Printing page 1", 1, stPrinting},
                                              {"Printing page 2", 2, stPrinting},
                                              {"Print Job Complete", -1, stJobComplete}}));
    EXPECT_EQ(pdf.Pages(), 2);
    EXPECT_TRUE(pdf.Text(1).contains(QStringLiteral("line 1\n")) || pdf.Text(1).contains(QStringLiteral("line 1 ")));
    EXPECT_TRUE(pdf.Text(2).contains(QStringLiteral("line 70")));
    EXPECT_TRUE(pdf.Text(2).contains(QStringLiteral("- 2 -")));

    statuses.clear();
    printer.PrintPages(1, 1);
    EXPECT_EQ(pdf.Pages(), 1);
    EXPECT_TRUE(pdf.Text().contains(QStringLiteral("line 70")));
}

TEST(PreviewPrinter, TextOptionsAreCopied)
{
    // The defaults come first, then a local TTextOptions whose values appear after SetTextOptions.
    TPreviewPrinter printer;
    EXPECT_EQ(printer.TextOptions().BodyFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(printer.TextOptions().HeaderFont().pointSize(), 18);
    EXPECT_TRUE(printer.TextOptions().HeaderFont().bold());
    EXPECT_TRUE(printer.TextOptions().PageNumFont().italic());
    EXPECT_EQ(printer.TextOptions().PageNumText, QStringLiteral("Page %d"));
    EXPECT_EQ(printer.TextOptions().FooterMargin, 0.75);
    TTextOptions options;
    options.MarginLeft = 0.25;
    options.Header = QStringLiteral("head");
    options.SetBodyFont(QFont(QStringLiteral("Courier New"), 12));
    options.PrintPageNumber = pnTop;
    printer.SetTextOptions(options);
    EXPECT_EQ(printer.TextOptions().MarginLeft, 0.25);
    EXPECT_EQ(printer.TextOptions().Header, QStringLiteral("head"));
    EXPECT_EQ(printer.TextOptions().BodyFont().pointSize(), 12);
    EXPECT_EQ(printer.TextOptions().PrintPageNumber, pnTop);
}
