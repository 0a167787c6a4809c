// TEditorArea: printing, print setup and print preview of the current document, and find and
// replace in it.
#include "app/editor_area/editor_area.h"

#include "app/editor_area/editor_host.h"
#include "app/remembered_answers.h"
#include "dialogs/ed_repl_frm.h"
#include "editor/file_object.h"
#include "editor/preview_printer.h"
#include "editor/printer.h"
#include "editor/syntax_memo.h"
#include "platform/rtl/ansi_codec.h"
#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/modal_results.h"
#include "platform/widgets/prompt_service.h"
#include "routines/path_routines.h"
#include "routines/registry_helpers.h"
#include "settings/forms/remembered_dialogs.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>

namespace {

// While it lives the editor's title, which printed pages carry in their header, names a server
// document by its remote path instead of its local copy; then the document's file name comes back.
class TPrintTitle {
public:
    // The title is swapped only for server documents; local ones keep the title they already have.
    TPrintTitle(TSyntaxMemo& Memo, const TFileObject* Document) : memo_(Memo), document_(Document)
    {
        if (document_ && document_->IsRemote)
            memo_.Title = document_->RemotePath;
    }
    ~TPrintTitle()
    {
        // The destructor sets the title back to the file name for any document, remote or local.
        if (document_)
            memo_.Title = document_->FileName;
    }
    // Copying is disabled so that the title is set back exactly once.
    TPrintTitle(const TPrintTitle&) = delete;
    TPrintTitle& operator=(const TPrintTitle&) = delete;

private:
    TSyntaxMemo& memo_;
    const TFileObject* document_;
};

} // namespace

// Gives the name used in the prompts: the name part of the remote path for a server document, the
// local file name otherwise, and "Unknown Filename" when no document is open.
QString TEditorArea::PrintDocumentName() const
{
    const TFileObject* document = GetDocument(-1);
    if (!document)
        return QStringLiteral("Unknown Filename");
    return document->IsRemote ? ExtractRemoteName(document->RemotePath) : QFileInfo(document->FileName).fileName();
}

void TEditorArea::actEditPrintExecute()
{
    host_.ShowEditTab();
    const QString name = PrintDocumentName();
    const QString valueName = QStringLiteral("HidePrintDocDlg");
    // The remembered answer's slot is found by its value name, and only Yes goes on to print.
    if (MessageDlgRemember(Format(QStringLiteral("Would you like to print the current document '%s'?"), {name}),
                           QStringLiteral("Do not ask again"), MainFormRegKey, int(RememberedAnswerNames.indexOf(valueName)),
                           &RememberAnswerClick, {mbYes, mbNo}, mtConfirmation, valueName) != mrYes)
        return;
    // The printed area comes from the stored page setup's margins applied to the current printer.
    synMemo_->SetPrintRect(PrintRectInMargins(pageSetup_, Printer()));
    // The print job is named by the title too.
    const TPrintTitle title(*synMemo_, GetDocument(-1));
    try {
        synMemo_->Print();
        status_.SetStatusText(Format(QStringLiteral("'%s' document sent to the printer"), {name}), 3);
    } catch (const EPrinter& E) {
        MessageDlg(E.Message, mtError, {mbOK});
    }
}

void TEditorArea::actEditPrintSetupExecute()
{
    QPrinter& printer = Printer();
    ApplyPageSetup(pageSetup_, printer);
    // The flags are set after the stored setup has been applied to the printer. Margins are
    // counted in thousandths of an inch, which is why the preview divides them by 1000.
    pageSetup_.Flags = psdMinMargins | psdMargins | psdInThousandthsOfInches;
    QPageSetupDialog dialog(&printer, &window_);
    if (ExecModal(dialog) == QDialog::Accepted)
        ReadPageSetup(pageSetup_, printer);
}

void TEditorArea::actEditPrintPreviewExecute()
{
    TTextOptions& options = previewPrinter_->TextOptions();
    options.SetBodyFont(synMemo_->font());
    // A stored margin of 750 becomes 0.75 here.
    options.MarginLeft = pageSetup_.MarginLeft / 1000.0;
    options.MarginTop = pageSetup_.MarginTop / 1000.0;
    options.MarginRight = pageSetup_.MarginRight / 1000.0;
    options.MarginBottom = pageSetup_.MarginBottom / 1000.0;
    previewPrinter_->Orientation =
        Printer().pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    {
        // The block ends the title swap once pagination is done, so the preview window opens with
        // the file name back as the editor's title.
        const TPrintTitle title(*synMemo_, GetDocument(-1));
        previewPrinter_->PaginateSyntaxMemo(*synMemo_);
    }
    previewPrinter_->Preview();
}

void TEditorArea::actEditFindExecute(bool Replace)
{
    // Nothing happens while the editor is hidden.
    if (!synMemo_->isVisible())
        return;
    host_.ShowEditTab();
    // The selected text is decoded from ANSI bytes to fill the dialog's search field.
    GetEdReplFrm()->Execute(DecodeAnsi(QByteArray::fromStdString(synMemo_->GetSelText())), synMemo_,
                            Replace ? TEdReplFrm::fmReplace : TEdReplFrm::fmFind);
}
