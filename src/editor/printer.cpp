// PrintSupport: the print module's services, or the reason there are none.
#include "editor/printer.h"

#include "platform/print/print_module.h"

IPrintSupport& PrintSupport()
{
    QString error;
    IPrintSupport* support = LoadPrintSupport(error);
    if (!support)
        throw EPrinter(QStringLiteral("Printing is not available: the print module could not be loaded (%1)").arg(error));
    return *support;
}
