// TQtPrintSupport: the print support over Qt's print classes, and the module's entry that hands it
// to the program.
#include "platform/print/print_support.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Every instance works on the same printer, the function-local static in printer(), so settings
// made through one call remain for the next.
class TQtPrintSupport final : public IPrintSupport {
public:
    QPagedPaintDevice& Printer() override { return printer(); }
    void SetDocName(const QString& Name) override { printer().setDocName(Name); }
    bool FullPage() const override { return printer().fullPage(); }
    void SetFullPage(bool Value) override { printer().setFullPage(Value); }
    int CopyCount() const override { return printer().copyCount(); }
    void SetCopyCount(int Value) override { printer().setCopyCount(Value); }

    bool HasDestination() const override
    {
        // A destination exists when either the printer name or the output file name is non-empty;
        // both empty gives false.
        return !printer().printerName().isEmpty() || !printer().outputFileName().isEmpty();
    }

    QRect PaperRect() const override { return printer().paperRect(QPrinter::DevicePixel).toRect(); }
    QRect PageRect() const override { return printer().pageRect(QPrinter::DevicePixel).toRect(); }

    // A temporary QPrinter is built on each call, so this reads the default printer's resolution
    // even after the program's own printer was set up otherwise.
    int DefaultResolution() const override { return QPrinter(QPrinter::HighResolution).logicalDpiY(); }

    bool ChoosePrinter(QWidget* Parent, const TRunModal& Run) override
    {
        // The dialog is bound to the shared printer, so what the user chooses there becomes that
        // printer's setting for later printing.
        QPrintDialog dialog(&printer(), Parent);
        return Run(dialog) == QDialog::Accepted;
    }

    std::optional<TPageSpan> ChoosePages(int PageCount, const TRunModal& Run) override
    {
        QPrintDialog dialog(&printer());
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange);
        // The range is limited to the document's pages and preset to all of them; with PageCount 5
        // the user may pick from 1 to 5, with 1 to 5 filled in.
        dialog.setMinMax(1, PageCount);
        dialog.setFromTo(1, PageCount);
        if (Run(dialog) != QDialog::Accepted)
            return std::nullopt;
        // Only an explicit page range narrows the result: entering 2 to 3 gives {2, 3}, while any
        // other choice gives {1, PageCount}.
        if (dialog.printRange() == QAbstractPrintDialog::PageRange)
            return TPageSpan{dialog.fromPage(), dialog.toPage()};
        return TPageSpan{1, PageCount};
    }

    bool SetUpPage(QWidget* Parent, const TRunModal& Run) override
    {
        QPageSetupDialog dialog(&printer(), Parent);
        return Run(dialog) == QDialog::Accepted;
    }

private:
    // The function is const yet hands out a modifiable printer, because the printer is a
    // function-local static rather than a member.
    QPrinter& printer() const
    {
        // Kept to the end of the program: a printer must not outlive the application's shutdown
        // in a static destructor.
        static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
        return *printer;
    }
};

} // namespace

// The entry is exported unmangled with default visibility so that dlsym can find it by
// PrintSupportEntryName; each call returns the same object, which is never deleted.
extern "C" __attribute__((visibility("default"))) IPrintSupport* HalyardPrintSupport()
{
    static TQtPrintSupport* const support = new TQtPrintSupport;
    return support;
}
