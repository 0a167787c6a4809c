// PrintSupport, the print system the editor prints on and the preview prints its pages on (the
// program's printer and the print dialog), and EPrinter, its errors.
#pragma once

#include "platform/print/print_support.h"
#include "platform/rtl/exception.h"

// The print support of the print module, loaded on the first call; raises EPrinter when the module
// can't be loaded. Needs the application object.
IPrintSupport& PrintSupport();

// The printer refused a document or a page, or printing is not available.
class EPrinter : public Exception {
public:
    using Exception::Exception;
};
