// TFolderDropTarget, TProgramDropTarget, MakeDropTarget and the folder's choice of effect.
#include "platform/shellapi/folder_drop_target.h"

#include "platform/shellapi/drag_query_file.h"
#include "platform/shellapi/file_entries.h"
#include "platform/shellapi/file_operation.h"
#include "platform/shellapi/file_tree.h"
#include "platform/shellapi/item_verbs.h"
#include "platform/shellapi/shell_execute.h"
#include "platform/shellapi/shell_folder.h"
#include "platform/shellapi/shell_links.h"
#include "platform/system/files.h"
#include "platform/system/name_encoding.h"
#include "platform/menus/popup_menu.h"

#include <sys/stat.h>

namespace {

// The three effects a folder can carry out; Allowed masks each offer down to them.
constexpr win::DWORD AllEffects = win::DROPEFFECT_COPY | win::DROPEFFECT_MOVE | win::DROPEFFECT_LINK;

// True only when the folder and every path lie on one device, and true for an empty Paths. The
// folder is examined through links and each path is not; any failed call gives false.
bool SameDeviceForReal(const QStringList& Paths, const QString& Folder)
{
    struct stat folder, entry;
    if (::stat(EncodeName(Folder).constData(), &folder) != 0)
        return false;
    for (const QString& path : Paths) {
        if (::lstat(EncodeName(path).constData(), &entry) != 0 || entry.st_dev != folder.st_dev)
            return false;
    }
    return true;
}

win::TSameDeviceTest& InstalledSameDeviceTest()
{
    // Empty until SetSameDeviceTest installs a test; one test serves every drop target in the
    // process.
    static win::TSameDeviceTest test;
    return test;
}

bool SameDevice(const QStringList& Paths, const QString& Folder)
{
    const win::TSameDeviceTest test = InstalledSameDeviceTest();
    // An installed test replaces the real check.
    return test ? test(Paths, Folder) : SameDeviceForReal(Paths, Folder);
}

} // namespace

// Picks the effect of a drop on a folder. Modifier keys ask for one effect and give none when the
// offer lacks it. Without them the first offered of move-or-copy (move on the same device), copy,
// move and link wins: on one device with Offered COPY|LINK, move is not offered, so COPY.
win::DWORD win::FolderDropEffect(DWORD KeyState, DWORD Offered, bool SameDevice)
{
    const bool control = KeyState & MK_CONTROL;
    const bool shift = KeyState & MK_SHIFT;
    if (control || shift) {
        // Control with shift asks for a link, control alone for a copy, shift alone for a move.
        const DWORD asked =
            control && shift ? DROPEFFECT_LINK : (control ? DROPEFFECT_COPY : DROPEFFECT_MOVE);
        return Offered & asked;
    }
    for (const DWORD effect : {SameDevice ? DROPEFFECT_MOVE : DROPEFFECT_COPY, DROPEFFECT_COPY,
                               DROPEFFECT_MOVE, DROPEFFECT_LINK}) {
        if (Offered & effect)
            return effect;
    }
    return DROPEFFECT_NONE;
}

win::TSameDeviceTest win::SetSameDeviceTest(TSameDeviceTest Test)
{
    // The previous test is returned so a caller can put it back afterwards.
    return std::exchange(InstalledSameDeviceTest(), std::move(Test));
}

win::HRESULT win::TFilesDropTarget::QueryInterface(const IID& riid, void** ppv)
{
    return FindInterface(
        this, riid, ppv,
        {{IID_IUnknown, static_cast<IUnknown*>(this)}, {IID_IDropTarget, static_cast<IDropTarget*>(this)}});
}

win::HRESULT win::TFilesDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL,
                                              DWORD* pdwEffect)
{
    return ComGuard([&] {
        if (!pdwEffect)
            return E_INVALIDARG;
        // The dropped names are read once here and kept for the DragOver calls that follow;
        // *pdwEffect comes in as the source's offer and goes out as the chosen effect.
        files_ = DroppedFileNames(pDataObj);
        *pdwEffect = Effect(grfKeyState, *pdwEffect);
        return S_OK;
    });
}

win::HRESULT win::TFilesDropTarget::DragOver(DWORD grfKeyState, POINTL, DWORD* pdwEffect)
{
    return ComGuard([&] {
        if (!pdwEffect)
            return E_INVALIDARG;
        *pdwEffect = Effect(grfKeyState, *pdwEffect);
        return S_OK;
    });
}

win::HRESULT win::TFilesDropTarget::DragLeave()
{
    // The names are dropped so a cancelled drag leaves nothing for the next one.
    files_.clear();
    return S_OK;
}

win::HRESULT win::TFilesDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                         DWORD* pdwEffect)
{
    return ComGuard([&] {
        if (!pdwEffect)
            return E_INVALIDARG;
        // Names are read again from the data object Drop is given, not kept from DragEnter.
        files_ = DroppedFileNames(pDataObj);
        const DWORD effect = Effect(grfKeyState, *pdwEffect);
        *pdwEffect = effect ? Perform(effect, grfKeyState, *pdwEffect, pt) : DROPEFFECT_NONE;
        files_.clear();
        return S_OK;
    });
}

win::DWORD win::TFolderDropTarget::Allowed(DWORD Offered) const
{
    // With no files, nothing is allowed.
    if (files_.isEmpty())
        return DROPEFFECT_NONE;
    DWORD allowed = Offered & AllEffects;
    // Checked file by file: one folder that this folder lies within refuses the whole drop.
    for (const QString& file : files_) {
        // A folder never goes into itself, and a copy or move onto the folder holding the file
        // would only meet the file itself.
        if (EntryKind(file) == TEntryKind::Folder && IsWithinFolder(folder_, file))
            return DROPEFFECT_NONE;
        // One file already in this folder strikes copy and move for the whole drop; link stays.
        if (SameEntry(FolderOfEntry(file), folder_))
            allowed &= ~(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    }
    return allowed;
}

win::DWORD win::TFolderDropTarget::Effect(DWORD KeyState, DWORD Offered) const
{
    const DWORD allowed = Allowed(Offered);
    return allowed ? FolderDropEffect(KeyState, allowed, SameDevice(files_, folder_)) : DROPEFFECT_NONE;
}

// Shows the right-button menu with one item per allowed effect, the computed effect marked as
// default, then a separator and Cancel.
win::DWORD win::TFolderDropTarget::AskEffect(DWORD Allowed, DWORD Default, POINTL At) const
{
    struct TChoice {
        DWORD Effect;
        const char* Text;
    };
    constexpr TChoice choices[] = {{DROPEFFECT_COPY, "&Copy Here"},
                                   {DROPEFFECT_MOVE, "&Move Here"},
                                   {DROPEFFECT_LINK, "Create &Link Here"}};
    constexpr unsigned CancelId = 8;
    TMenuModel menu;
    for (const TChoice& choice : choices) {
        if (Allowed & choice.Effect) {
            TMenuItem item;
            // The item's id is the effect itself, so a chosen id maps straight back to an effect.
            item.Id = choice.Effect;
            item.Text = QString::fromLatin1(choice.Text);
            item.IsDefault = choice.Effect == Default;
            menu.Items().push_back(std::move(item));
        }
    }
    TMenuItem separator;
    separator.Separator = true;
    menu.Items().push_back(separator);
    TMenuItem cancel;
    cancel.Id = CancelId;
    cancel.Text = QStringLiteral("Cancel");
    menu.Items().push_back(cancel);
    const unsigned chosen = TrackPopupMenu(menu, QPoint(At.x, At.y));
    // Masking with Allowed turns any id that is not an allowed effect into DROPEFFECT_NONE.
    return chosen == CancelId ? DROPEFFECT_NONE : (chosen & Allowed);
}

win::DWORD win::TFolderDropTarget::Perform(DWORD Effect, DWORD KeyState, DWORD Offered, POINTL At)
{
    // A right-button drop asks first, and the menu may come back with no effect.
    if (KeyState & MK_RBUTTON)
        Effect = AskEffect(Allowed(Offered), Effect, At);
    if (Effect == DROPEFFECT_LINK) {
        for (const QString& file : files_) {
            // The first failed link ends the drop with no effect; links made before it stay.
            if (FAILED(CreateLinkIn(folder_, file)))
                return DROPEFFECT_NONE;
        }
        return Effect;
    }
    if (Effect != DROPEFFECT_COPY && Effect != DROPEFFECT_MOVE)
        return DROPEFFECT_NONE;
    TFileOperation operation;
    operation.Function = Effect == DROPEFFECT_MOVE ? FO_MOVE : FO_COPY;
    for (const QString& file : files_)
        operation.Sources += {file, false};
    operation.Target = folder_;
    // Reports the effect only when the operation returns 0 and nothing was aborted.
    return RunFileOperation(operation) == 0 && !operation.AnyOperationsAborted ? Effect : DROPEFFECT_NONE;
}

// Key state is ignored: a program takes copy first, then link, then move, and nothing when no
// files were read.
win::DWORD win::TProgramDropTarget::Effect(DWORD, DWORD Offered) const
{
    if (files_.isEmpty())
        return DROPEFFECT_NONE;
    for (const DWORD effect : {DROPEFFECT_COPY, DROPEFFECT_LINK, DROPEFFECT_MOVE}) {
        if (Offered & effect)
            return effect;
    }
    return DROPEFFECT_NONE;
}

win::DWORD win::TProgramDropTarget::Perform(DWORD Effect, DWORD, DWORD, POINTL)
{
    TShellLaunch launch;
    launch.Program = program_;
    TLinkTarget entry;
    // A desktop entry naming an application is launched through its own program, arguments and
    // working folder; anything else is launched as the program itself.
    if (IsDesktopEntryName(EncodeName(program_)) && SUCCEEDED(ReadLinkFile(program_, entry)) &&
        entry.Kind == TLinkTarget::lkApplication) {
        launch.Program = entry.Path;
        launch.Arguments = SplitParameters(entry.Arguments);
        launch.WorkingFolder = entry.WorkingFolder;
    }
    // Dropped files follow any arguments taken from the entry.
    launch.Arguments += files_;
    return ShellLaunch(launch) ? Effect : DROPEFFECT_NONE;
}

// A folder with SFGAO_DROPTARGET gets a folder target and a non-folder with it a program target. A
// desktop entry linking to an existing folder gets a target for that folder; anything else gets
// null.
win::IDropTarget* win::MakeDropTarget(const TShellPlace& Place, ULONG Attributes)
{
    if (Place.Path.isEmpty())
        return nullptr;
    // Place.Path is encoded; the targets take the decoded text.
    const QString path = DecodeName(Place.Path);
    if (Place.IsFolder())
        return (Attributes & SFGAO_DROPTARGET) ? new TFolderDropTarget(path) : nullptr;
    if (Attributes & SFGAO_DROPTARGET)
        return new TProgramDropTarget(path);
    TLinkTarget link;
    if (IsDesktopEntryName(Place.Item().Name) && SUCCEEDED(ReadLinkFile(path, link)) &&
        link.Kind == TLinkTarget::lkFileLink && DirectoryExists(link.Path))
        return new TFolderDropTarget(link.Path);
    return nullptr;
}
