// IPrintSupport: what the program asks of the print system (its printer, the default printer's
// resolution, the print and page setup dialogs), served by the print module, the one library of
// the program that links Qt's print support. The program loads it when it first prints (print_module.h), so
// that a run that never prints neither maps that library nor sets it up.
#pragma once

#include <QRect>
#include <functional>
#include <optional>

class QDialog;
class QPagedPaintDevice;
class QString;
class QWidget;

// Shows Dialog modally and returns its result code: the program's modal service, which the module
// cannot call itself.
using TRunModal = std::function<int(QDialog& Dialog)>;

// Pages of a document, counted from 1, both ends included.
struct TPageSpan {
    int First = 1;
    int Last = 1;
};

// GUI thread only; needs the application object.
class IPrintSupport {
public:
    // --- the program's printer: the system's default printer at its full resolution until the
    // user or the host sets it up otherwise; made on first use and kept to the end of the program ---
    // The device painted on, whose pages are started, turned and laid out through it.
    virtual QPagedPaintDevice& Printer() = 0;
    // The print job's name.
    virtual void SetDocName(const QString& Name) = 0;
    // Whether a painter's origin is the paper's corner (else the corner of the printable area).
    virtual bool FullPage() const = 0;
    virtual void SetFullPage(bool Value) = 0;
    virtual int CopyCount() const = 0;
    virtual void SetCopyCount(int Value) = 0;
    // Whether there is somewhere to print: a named printer, or a file.
    virtual bool HasDestination() const = 0;
    // The paper, and the area a painter draws in, in device pixels.
    virtual QRect PaperRect() const = 0;
    virtual QRect PageRect() const = 0;

    // --- the system ---
    // The vertical resolution of the default printer at its full resolution.
    virtual int DefaultResolution() const = 0;

    // --- dialogs on the program's printer, shown through Run ---
    // The print dialog; true when a printer (or a file) was chosen.
    virtual bool ChoosePrinter(QWidget* Parent, const TRunModal& Run) = 0;
    // The print dialog offering a range of the PageCount pages; the pages chosen (all unless a
    // range was), none when it was cancelled.
    virtual std::optional<TPageSpan> ChoosePages(int PageCount, const TRunModal& Run) = 0;
    // The page setup dialog; true when it was accepted (the printer's page layout then holds
    // what the user set).
    virtual bool SetUpPage(QWidget* Parent, const TRunModal& Run) = 0;

protected:
    ~IPrintSupport() = default;
};

// The function the module exports by this name returns its print support, which lives to the end
// of the process.
using TPrintSupportEntry = IPrintSupport* (*)();
inline constexpr char PrintSupportEntryName[] = "HalyardPrintSupport";
