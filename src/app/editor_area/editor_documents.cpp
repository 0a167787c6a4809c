// TEditorArea: the editor's documents: opening, adding, switching and closing tabs, new
// documents, the log file and cached listings as documents.
#include "app/editor_area/editor_area.h"

#include "app/editor_area/editor_host.h"
#include "app/editor_area/editor_tab_set.h"
#include "app/editor_area/html_commands.h"
#include "app/local_pane/local_pane.h"
#include "dialogs/ag_file_dialogs.h"
#include "dialogs/html/edit_page_frm.h"
#include "dialogs/product_title.h"
#include "editor/document/memo_strings.h"
#include "editor/file_object.h"
#include "editor/parser_repository.h"
#include "editor/syntax_memo.h"
#include "highlighter/syntax_memo_parser.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/message_dialogs.h"
#include "routines/name_checks.h"
#include "session/session_engine.h"
#include "session/session_listeners.h"
#include "settings/app_settings.h"

#include <QFileInfo>

void TEditorArea::OpenLocalDocument(const QString& FileName)
{
    host_.ShowEditTab();
    documents_->OpenDocument(FileName, QString());
}

void TEditorArea::OpenCachedListing(const QString& FileName)
{
    // GetDocument(-1) yields the current document; the rename runs only when that is the document
    // just opened under exactly this path, so a failed open changes nothing.
    OpenLocalDocument(FileName);
    // The listing shows as a new plain-text document named after its file, not the cache file.
    TFileObject* document = documents_->GetDocument(-1);
    if (!document || document->FileName != FileName)
        return;
    // Only the bare name is kept: "C:/cache/list.txt" becomes "list.txt", which is also shown as
    // the editor's title.
    document->FileName = QFileInfo(FileName).fileName();
    document->Untitled = true;
    // The document and the memo are both flagged as modified so that the two agree.
    document->Modified = true;
    synMemo_->Title = document->FileName;
    synMemo_->SetModified(true);
    // Plain text is used whatever the file's extension is.
    SetDocumentParser(parserPlainText_);
}

void TEditorArea::WarnUnableToOpen(const QString& FileName)
{
    // The product title leads the sentence, and only the file's name part is quoted:
    // "D:/site/page.htm" shows as 'page.htm'.
    MessageDlg(ProductTitle() + QStringLiteral(" ") +
                   Format(QStringLiteral("was unable to open '%s'. The file may have moved or the appropriate document "
                                         "parser could not be loaded."),
                          {ExtractFileName(FileName)}),
               mtWarning, {mbOK});
}

void TEditorArea::actEditOpenExecute()
{
    // Each time, the dialog starts in the local pane's current folder with the first filter
    // selected.
    dlgOpen_->InitialDir = localPane_.CurrentFolder();
    dlgOpen_->FilterIndex = 1;
    if (!dlgOpen_->Execute())
        return;
    // The edit tab comes forward only when the open succeeds; otherwise a warning names the chosen
    // file.
    if (documents_->OpenDocument(dlgOpen_->FileName, QString()))
        host_.ShowEditTab();
    else
        WarnUnableToOpen(dlgOpen_->FileName);
}

void TEditorArea::actEditNewExecute(bool InsertPage)
{
    QString html;
    TEditPageFrm::Execute(0, QString(), html);
    // An empty result from the page dialog ends the command before any document is added.
    if (html.isEmpty())
        return;
    // The new document has no name and uses the web parser; the page's HTML is inserted only when
    // InsertPage is set.
    documents_->AddDocument(QString(), WebParserIndex(), QString());
    if (InsertPage)
        html_->InsertText(ConvertTagCase(html, AppSettings()->HTMLUpperCase));
    TSyntaxMemoStrings& lines = synMemo_->Lines();
    for (int i = 1; i < lines.Count(); ++i)
        if (lines.Strings(i).contains(QStringLiteral("<BODY"), Qt::CaseInsensitive)) {
            synMemo_->CaretControl().SetLine(i + 3);
            break;
        }
    synMemo_->setFocus();
}

void TEditorArea::actViewLogFileExecute()
{
    // The log is saved before its path is checked, so the file on disk can exist and be current
    // when it is opened.
    engine_.SaveLogFile(true);
    const QString path = TSessionLog::LogFilePath();
    host_.ShowEditTab();
    if (QFileInfo::exists(path)) {
        documents_->OpenDocument(path, QString());
        return;
    }
    // Without a file on disk, a plain-text document under the log's path is filled from the
    // in-memory log, one entry per line. If adding the document fails, nothing is filled.
    if (documents_->AddDocument(path, PlainParserIndex(), QString()))
        synMemo_->Lines().SetText(engine_.Log().Lines().join('\n'));
}
