// TPrintCommands.
#include "app/editor_area/print_commands.h"

#include "app/commands/command_table.h"
#include "app/editor_area/editor_host.h"
#include "app/remembered_answers.h"
#include "editor/file_object.h"
#include "editor/preview_printer.h"
#include "editor/printer.h"
#include "editor/syntax_memo.h"
#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/modal_results.h"
#include "platform/widgets/prompt_service.h"
#include "routines/path_routines.h"
#include "routines/registry_helpers.h"
#include "session/session_listeners.h"
#include "settings/forms/remembered_dialogs.h"

#include <QFileInfo>
#include <QPagedPaintDevice>

namespace {

// While it lives the editor's title, which printed pages carry in their header, names a server
// document by its remote path instead of its local copy; then the document's file name comes back.
class TPrintTitle {
public:
    // Only a remote document changes the title; a null document leaves it untouched.
    TPrintTitle(TSyntaxMemo& Memo, const TFileObject* Document) : memo_(Memo), document_(Document)
    {
        if (document_ && document_->IsRemote)
            memo_.Title = document_->RemotePath;
    }
    // Any non-null document gets its FileName back, local ones included.
    ~TPrintTitle()
    {
        if (document_)
            memo_.Title = document_->FileName;
    }
    TPrintTitle(const TPrintTitle&) = delete;
    TPrintTitle& operator=(const TPrintTitle&) = delete;

private:
    TSyntaxMemo& memo_;
    const TFileObject* document_;
};

} // namespace

// The preview printer is made here, but the printer behind it is not loaded. The three handlers
// capture this, so they must not run after the object is gone.
TPrintCommands::TPrintCommands(QWidget& Window, TSyntaxMemo& Editor, TCommandTable& Commands,
                               std::function<const TFileObject*()> Shown, IStatusLine& Status, IEditorHost& Host)
    : window_(Window),
      editor_(Editor),
      shown_(std::move(Shown)),
      status_(Status),
      host_(Host),
      previewPrinter_(std::make_unique<TPreviewPrinter>())
{
    Commands.On("actEditPrint", [this] { Print(); });
    Commands.On("actEditPrintSetup", [this] { PageSetupDialog(); });
    Commands.On("actEditPrintPreview", [this] { Preview(); });
}

TPrintCommands::~TPrintCommands() = default;

// Remote: the last part of the remote path. Local: the file name without its folder. No document:
// "Unknown Filename".
QString TPrintCommands::DocumentName() const
{
    const TFileObject* document = shown_();
    if (!document)
        return QStringLiteral("Unknown Filename");
    return document->IsRemote ? ExtractRemoteName(document->RemotePath) : QFileInfo(document->FileName).fileName();
}

// PrintSupport throws EPrinter when the print system cannot be loaded; the message is shown and
// null returned.
IPrintSupport* TPrintCommands::PrintSystem() const
{
    try {
        return &PrintSupport();
    } catch (const EPrinter& E) {
        MessageDlg(E.Message, mtError, {mbOK});
        return nullptr;
    }
}

void TPrintCommands::Print()
{
    host_.ShowEditTab();
    IPrintSupport* print = PrintSystem();
    if (!print)
        return;
    const QString name = DocumentName();
    const QString valueName = QStringLiteral("HidePrintDocDlg");
    // The answer can be remembered under HidePrintDocDlg below MainFormRegKey, at that name's
    // index in RememberedAnswerNames. The mbAll button is captioned "Choose Printer...", so mrAll
    // means choose a printer and then print.
    const int answer = MessageDlgCaptionsRemember(
        Format(QStringLiteral("Would you like to print the current document '%s'?"), {name}),
        QStringLiteral("Do not ask again"), MainFormRegKey, int(RememberedAnswerNames.indexOf(valueName)),
        &RememberAnswerClick, {mbYes, mbNo, mbAll}, mtConfirmation, valueName,
        {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Choose Printer...")});
    // No, or closing the question, prints nothing.
    if (answer != mrYes && answer != mrAll)
        return;
    // The print dialog (which offers a PDF file too) chooses the printer when the user asks, and
    // when there is none to print on: no default printer, and none chosen before.
    if ((answer == mrAll || !print->HasDestination()) && !print->ChoosePrinter(&window_, ExecModal))
        return;
    // The rectangle is computed on each print from the current margins and the chosen printer's
    // paper.
    editor_.SetPrintRect(PrintRectInMargins(pageSetup_, *print));
    // The print job is named by the title too.
    const TPrintTitle title(editor_, shown_());
    try {
        editor_.Print();
        status_.SetStatusText(Format(QStringLiteral("'%s' document sent to the printer"), {name}), 3);
    } catch (const EPrinter& E) {
        MessageDlg(E.Message, mtError, {mbOK});
    }
}

// The current margins go to the printer first so the dialog opens with them. They are read back
// only when the dialog is accepted.
void TPrintCommands::PageSetupDialog()
{
    IPrintSupport* print = PrintSystem();
    if (!print)
        return;
    ApplyPageSetup(pageSetup_, print->Printer());
    // Set even if the dialog is cancelled; from here on psdReturnDefault is no longer in the
    // flags.
    pageSetup_.Flags = psdMinMargins | psdMargins | psdInThousandthsOfInches;
    if (print->SetUpPage(&window_, ExecModal))
        ReadPageSetup(pageSetup_, print->Printer());
}

void TPrintCommands::Preview()
{
    IPrintSupport* print = PrintSystem();
    if (!print)
        return;
    TTextOptions& options = previewPrinter_->TextOptions();
    options.SetBodyFont(editor_.font());
    // Thousandths of an inch become inches: 1000 gives 1.0, 750 gives 0.75.
    options.MarginLeft = pageSetup_.MarginLeft / 1000.0;
    options.MarginTop = pageSetup_.MarginTop / 1000.0;
    options.MarginRight = pageSetup_.MarginRight / 1000.0;
    options.MarginBottom = pageSetup_.MarginBottom / 1000.0;
    // The preview takes its orientation from the printer's current page layout.
    previewPrinter_->Orientation =
        print->Printer().pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    {
        const TPrintTitle title(editor_, shown_());
        // Pagination reads the title, so it runs inside the title's scope; the preview itself is
        // shown after the title is restored.
        previewPrinter_->PaginateSyntaxMemo(editor_);
    }
    previewPrinter_->Preview();
}
