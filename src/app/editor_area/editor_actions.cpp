// TEditorArea: the editor's actions in the window's command table: their table, their handlers
// and the rules that enable them, and undo and redo by blocks.
#include "app/editor_area/editor_area.h"

#include "app/app_images.h"
#include "app/commands/command_table.h"
#include "app/editor_area/editor_host.h"
#include "app/editor_area/editor_tab_set.h"
#include "app/editor_area/html_commands.h"
#include "app/editor_area/print_commands.h"
#include "dialogs/ed_repl_frm.h"
#include "editor/document/memo_strings.h"
#include "editor/file_object.h"
#include "editor/language/default_key_map.h"
#include "editor/memo_messages.h"
#include "editor/parser_repository.h"
#include "editor/syntax_memo.h"
#include "platform/menus/action_list.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMimeData>

namespace {

// One row of the action table: the name and menu caption, the picture index in the image list (-1
// means none), and whether ShowEditor enables the action only while documents are open.
struct TEditorActionDef {
    const char* Name;
    const char* Caption;
    int ImageIndex = -1;
    // Enabled only while a document is open.
    bool NeedsDocument = false;
};

// In the order of the action lists (the tool bars' customise dialog lists them so).
const TEditorActionDef EditorActionDefs[] = {
    // The documents.
    {"actFileEdit", "&Edit"},
    {"actFtpEdit", "&Edit"},
    {"actToolBarEdit", "Edit", AppImage::EditDocument},
    {"actEditOpen", "&Open..."},
    {"actEditNew", "&New..."},
    {"actEditSave", "&Save", -1, true},
    {"actToolbarSaveWeb", "Save to Web", AppImage::SaveRemote},
    {"actFileSaveRemote", "Save to We&bsite...", 74},
    {"actFileSaveLocal", "Save as &Local...", 51},
    {"actFileSaveAs", "Sa&ve As...", -1, true},
    {"actEditCloseDoc", "&Close", -1, true},
    {"actEditCloseAll", "Clos&e All", -1, true},
    {"actViewLogFile", "View Log &File"},
    // The editing commands.
    {"actEditUndo", "&Undo", -1, true},
    {"actEditRedo", "&Redo", -1, true},
    {"actEditCopy", "&Copy", -1, true},
    {"actEditCut", "Cu&t", -1, true},
    {"actEditBold", "&Bold", 56, true},
    {"actEditUnderline", "&Underline", 57, true},
    {"actEditItalic", "&Italic", 58, true},
    {"actEditBreak", "B&reak", 59, true},
    {"actEditParag", "&Paragraph", 60, true},
    {"actEditDiv", "&Div", -1, true},
    {"actEditColor", "C&olor...", 62, true},
    {"actEditFontColor", "&Font Color...", 65, true},
    {"actEditImage", "I&mage...", 63, true},
    {"actEditLink", "&Link...", 64, true},
    {"actEditFont", "Font &Wizard...", -1, true},
    {"actEditPreview", "Pre&view in Browser", -1, true},
    // Paste also works without a document (it makes one); the picture preview is the panes'.
    {"actEditPaste", "&Paste"},
    {"actFtpPreviewImage", "Pre&view Image"},
    // Printing and find.
    {"actEditPrint", "&Print..."},
    {"actEditPrintSetup", "P&rint Setup..."},
    {"actEditPrintPreview", "Print Previe&w"},
    {"actEditFind", "&Find..."},
    {"actEditReplace", "R&eplace..."},
    // The language's code templates, in the editor options.
    {"actCodeTemplate", "Code Te&mplates...", -1, true},
};

} // namespace

void TEditorArea::CreateActions()
{
    // Each row becomes an action in the command table, in table order. NeedsDocument is stored as
    // the "EditorAction" property, which ShowEditor reads to enable or disable the action.
    for (const TEditorActionDef& def : EditorActionDefs) {
        TAction* action = commands_.Add(QString::fromLatin1(def.Name), QString::fromLatin1(def.Caption), def.ImageIndex);
        action->setProperty("EditorAction", def.NeedsDocument);
    }
    // Shortcuts are looked up by action name, so they can only be set after the loop has added
    // every action.
    commands_.SetShortcut("actEditSave", QKeySequence(Qt::CTRL | Qt::Key_S));
    commands_.SetShortcut("actEditPrint", QKeySequence(Qt::CTRL | Qt::Key_P));
    commands_.SetShortcut("actEditFind", QKeySequence(Qt::CTRL | Qt::Key_F));
    commands_.SetShortcut("actEditReplace", QKeySequence(Qt::CTRL | Qt::Key_R));
    // Beside the editor's Ctrl+J, which expands a template.
    commands_.SetShortcut("actCodeTemplate", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
    // Handlers and update rules also find actions by name, so they are bound after all actions
    // exist.
    BindActions();
    BindUpdateRules();
    // The editor's own undo and redo keys go by blocks, as the Edit menu's commands do.
    synMemo_->OnCommandRecognised = [this](TObject*, int& Command) {
        // After the block undo or redo, Command is set to -1 so the editor does not also run its
        // own step-by-step undo or redo.
        if (Command == caUNDO || Command == caREDO) {
            synMemo_->UndoRedoBlock(Command == caUNDO);
            Command = -1;
        }
    };
    BindEditorDrops();
}

void TEditorArea::BindActions()
{
    // Binds a handler to an action by its name in the command table.
    const auto on = [this](const char* Name, std::function<void()> Run) { commands_.On(Name, std::move(Run)); };
    // The documents.
    for (const char* name : {"actFileEdit", "actFtpEdit", "actToolBarEdit"})
        on(name, [this] { actFileEditExecute(); });
    on("actEditOpen", [this] { actEditOpenExecute(); });
    on("actEditNew", [this] { actEditNewExecute(true); });
    on("actEditSave", [this] {
        // SyncModified runs first so the current document's flag matches the editor before the
        // kind of save is chosen. A server document always saves with the same arguments; a local
        // one passes its own Untitled and Modified flags.
        documents_->SyncModified();
        const TFileObject* document = documents_->GetDocument(-1);
        if (!document)
            return;
        if (document->IsRemote)
            documents_->SaveDocument(-1, false, true, true);
        else
            documents_->SaveDocument(-1, document->Untitled, false, document->Modified);
    });
    on("actFileSaveRemote", [this] {
        documents_->SyncModified();
        // The edit window is revealed before saving to the site.
        host_.RevealEditWindow();
        documents_->SaveDocument(-1, true, true, true);
    });
    on("actFileSaveLocal", [this] { documents_->SaveToLocalFile(false); });
    on("actFileSaveAs", [this] { documents_->SaveToLocalFile(true); });
    // Runs the plain save for a server document and Save to Website for a local one; with no
    // document it does nothing.
    on("actToolbarSaveWeb", [this] {
        if (const TFileObject* document = documents_->GetDocument(-1))
            commands_.Execute(document->IsRemote ? QStringLiteral("actEditSave") : QStringLiteral("actFileSaveRemote"));
    });
    on("actEditCloseDoc", [this] {
        // Closes the tab right-clicked last, or the current tab when there is none (-1). That tab
        // is made current first. The tag is reset to -1 so the next close without a right-click
        // takes the current tab again.
        int index = popTabEditTag_;
        if (index == -1)
            index = tabSetEdit_->TabIndex();
        tabSetEdit_->SetTabIndex(index);
        documents_->CloseDocument(index);
        popTabEditTag_ = -1;
    });
    on("actEditCloseAll", [this] { documents_->CloseAllDocuments(); });
    on("actViewLogFile", [this] { actViewLogFileExecute(); });
    // The editing commands.
    on("actEditUndo", [this] { synMemo_->UndoRedoBlock(true); });
    on("actEditRedo", [this] { synMemo_->UndoRedoBlock(false); });
    on("actEditCopy", [this] {
        synMemo_->CopyToClipboard();
        // Focus goes back to the editor, because the menu or tool bar that ran the command may
        // hold it.
        synMemo_->setFocus();
    });
    on("actEditCut", [this] {
        synMemo_->CopyToClipboard();
        synMemo_->ClearSelection();
        synMemo_->setFocus();
    });
    on("actEditPaste", [this] {
        // With the editor hidden, no document is open, so a new unnamed document with the web
        // parser is added first for the paste to land in.
        if (synMemo_->isHidden())
            documents_->AddDocument(QString(), WebParserIndex(), QString());
        synMemo_->PasteFromClipboard();
        synMemo_->setFocus();
    });
    // The HTML and the print commands bind their own actions.
    const auto shown = [this] { return documents_->GetDocument(-1); };
    // Both command sets get a function that returns the current document, not a fixed pointer, so
    // each run sees the document shown at that moment.
    html_ = std::make_unique<THtmlCommands>(window_, *synMemo_, commands_, localPane_, shown, documents_->TempFiles());
    print_ = std::make_unique<TPrintCommands>(window_, *synMemo_, commands_, shown, status_, host_);
    on("actFtpPreviewImage", [this] { actFtpPreviewImageExecute(); });
    on("actEditFind", [this] { actEditFindExecute(false); });
    on("actEditReplace", [this] { actEditFindExecute(true); });
    // Opens the active parser's options dialog with only the templates page in its page set.
    on("actCodeTemplate", [this] { EditOptionsPages(1 << ppTEMPLATES); });
}

void TEditorArea::BindUpdateRules()
{
    // By the active pane and its selection, not by the focused control: while a menu is open the
    // menu has the focus.
    commands_.Rule({"actFileEdit", "actFtpEdit", "actToolBarEdit"},
                   [this](TAction*) { return CanEditSelection(host_.CommandPaneKind(), false); });
    commands_.Rule({"actFtpPreviewImage"}, [this](TAction*) { return CanEditSelection(host_.CommandPaneKind(), true); });
    // True only if the editor is not hidden and would be visible within the window, so it is false
    // while its page of the bottom area is not shown.
    const auto visibleEditor = [this] { return !synMemo_->isHidden() && synMemo_->isVisibleTo(&window_); };
    commands_.Rule({"actFileSaveLocal"}, [visibleEditor](TAction*) { return visibleEditor(); });
    // Saving to a website also needs a connection.
    commands_.Rule({"actFileSaveRemote", "actToolbarSaveWeb"},
                   [this, visibleEditor](TAction*) { return host_.IsConnected() && visibleEditor(); });
    // Copy and cut need a document and a selection of at least one character.
    commands_.Rule({"actEditCopy", "actEditCut"},
                   [this](TAction*) { return documents_->GetDocument(-1) && synMemo_->GetSelLength() >= 1; });
    // Paste depends only on text being on the clipboard, because its handler creates a document
    // when none is open.
    commands_.Rule({"actEditPaste"}, [](TAction*) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data && data->hasText();
    });
    // Undo and redo also keep the Edit menu's enabling and the current document's modified flag
    // in step with the editor.
    commands_.Rule({"actEditUndo", "actEditRedo"}, [this](TAction* Sender) {
        const bool document = documents_->GetDocument(-1) != nullptr;
        bool enabled;
        // Undo is enabled by the editor's Modified flag. The Edit menu is refreshed only when the
        // undo action is checked.
        if (Sender == commands_.Action("actEditUndo")) {
            enabled = document && synMemo_->Modified();
            UpdateEditMenu();
        } else {
            // Redo asks the editor through SM_CANREDO; any nonzero answer enables it.
            enabled = document && synMemo_->Perform(sm::SM_CANREDO, 0, 0) != 0;
        }
        // When the editor's modified flag differs from the current document's, the flag is copied
        // to the document. UpdateEditCaption then redraws the frame's caption and refreshes the
        // tabs, so undoing back to the saved text clears the modified state.
        if (TFileObject* current = documents_->GetDocument(-1); current && current->Modified != synMemo_->Modified()) {
            current->Modified = synMemo_->Modified();
            UpdateEditCaption();
        }
        return enabled;
    });
}

void TEditorArea::actEditFindExecute(bool Replace)
{
    // Does nothing while the editor is not visible; otherwise shows the editor's tab and opens the
    // find dialog, filled with the selected text.
    if (!synMemo_->isVisible())
        return;
    host_.ShowEditTab();
    GetEdReplFrm()->Execute(synMemo_->TextString(synMemo_->GetSelText()), synMemo_,
                            Replace ? TEdReplFrm::fmReplace : TEdReplFrm::fmFind);
}
