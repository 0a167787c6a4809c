// PickFolderInBrowseForm and PickSystemFolder.
#include "dialogs/folder_pickers.h"

#include "dialogs/folder_browse_dlg.h"
#include "dialogs/folder_browse_form.h"
#include "dialogs/sys_folder_dlg.h"

#include <QPushButton>

namespace {

// Path without its trailing "/" (but "/" itself) into Folder; false for an empty path.
bool TakeFolder(QString Path, QString& Folder)
{
    if (Path.isEmpty())
        return false;
    if (Path.size() > 1 && Path.endsWith(QLatin1Char('/')))
        Path.chop(1);
    Folder = Path;
    return true;
}

} // namespace

bool PickFolderInBrowseForm(const QString& Caption, QString& Folder)
{
    TPTFolderBrowseDlg dlg;
    dlg.Title = Caption;
    if (!Folder.isEmpty())
        dlg.SetSelectedPath(Folder);
    // Places without a path (Computer) can be opened but not chosen.
    dlg.OnSelChange = [&dlg](TObject*, win::LPCITEMIDLIST) {
        if (TPTFrmFolderBrowseDlg* form = dlg.Form())
            form->OkBtn->setEnabled(!form->PTShellTree1->GetSelectedPath().isEmpty());
    };
    return dlg.Execute() && TakeFolder(dlg.GetSelectedPath(), Folder);
}

bool PickSystemFolder(const QString& Caption, QString& Folder)
{
    TPTSysFolderDlg dlg;
    dlg.Title = Caption;
    dlg.Options = fdoReturnOnlyFSDirs;
    if (!Folder.isEmpty())
        dlg.SetFolderPath(Folder);
    return dlg.Execute() && TakeFolder(dlg.GetFolderPath(), Folder);
}
