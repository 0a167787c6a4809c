// initEditor: builds the built-in key map and the key-name table at start-up rather than at their
// first use, installs the editor's widgets where the documents' code calls on them (the templates'
// pick list; the printer's resolution, which loads the print module only when first asked), and
// registers the "HTML Format" clipboard format that the editor's paste and drop read. The gutter's
// pictures are drawn when a document first shows them.
#include "editor/editor_init.h"

#include "editor/language/default_key_map.h"
#include "editor/language/sm_settings.h"
#include "editor/memo_formats.h"
#include "editor/widgets/macro_pick_list.h"
#include "platform/print/print_module.h"
#include "platform/print/print_support.h"

void initEditor()
{
    DefaultKeyController();
    KeyNameToKey(QString());
    HtmlFormat();
    SetMacroPickListFactory([](TMacroKeywords& Owner, IMacroEditor& Editor) -> IMacroPickList* {
        return new TMacroPickList(Owner, Editor);
    });
    SetPrinterDpiSource([] {
        QString error;
        const IPrintSupport* print = LoadPrintSupport(error);
        return print ? print->DefaultResolution() : AssumedPrinterDpi;
    });
}
