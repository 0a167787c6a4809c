// initDialogs.
#include "dialogs/dialogs_init.h"

#include "dialogs/folder_pickers.h"
#include "dialogs/wizard/wiz_server_cli_frm.h"
#include "dialogs/wizard/wizard_class_factory.h"

#include "platform/widgets/folder_picker.h"

void initDialogs()
{
    // Lets the wizard factory make a TWizServerCliFrm from its class name.
    RegisterWizardClass(QStringLiteral("TWizServerCliFrm"), [](QWidget* Owner) { return new TWizServerCliFrm(Owner); });
    SetFolderPicker(PickFolderInBrowseForm);
}
