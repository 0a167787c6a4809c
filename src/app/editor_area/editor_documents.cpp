// TEditorArea: the editor's documents: opening, adding, switching and closing tabs, new
// documents, the log file and cached listings as documents.
#include "app/editor_area/editor_area.h"

#include "app/editor_area/editor_host.h"
#include "app/editor_area/html_commands.h"
#include "app/editor_area/editor_tab_set.h"
#include "app/local_pane/local_pane.h"
#include "dialogs/ag_file_dialogs.h"
#include "dialogs/html/edit_page_frm.h"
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

TFileObject* TEditorArea::GetDocument(int Index) const
{
    if (Index == -1)
        Index = tabSetEdit_->TabIndex();
    if (Index < 0 || Index >= tabSetEdit_->Tabs().Count())
        return nullptr;
    return static_cast<TFileObject*>(tabSetEdit_->Tabs().Objects(Index));
}

bool TEditorArea::OpenDocument(const QString& FileName, const QString& RemotePath)
{
    if (!QFileInfo(FileName).isFile())
        return false;
    const int parserIndex =
        ParserIndexForFileDef(RemotePath.isEmpty() ? FileName : RemotePath.mid(RemotePath.lastIndexOf('/') + 1));
    if (parserIndex == -1)
        return false;
    status_.SetStatusText(QStringLiteral("Loading document..."), 2);
    AddDocument(FileName, parserIndex, RemotePath);
    status_.SetStatusText(QString(), 2);
    // The opened document is typed into at once (and the Edit menu serves it).
    synMemo_->setFocus();
    return true;
}

TFileObject* TEditorArea::AddDocument(const QString& FileName, int ParserIndex, const QString& RemotePath)
{
    synMemo_->Tag = 0;
    if (synMemo_->isHidden())
        ShowEditor(true);
    if (const TFileObject* current = GetDocument(-1)) {
        const bool same = current->IsRemote ? current->RemotePath == RemotePath : current->FileName == FileName;
        if (same && !FileName.isEmpty())
            return nullptr;
    }
    TStrings& tabs = tabSetEdit_->Tabs();
    if (const int open = IndexOfFileObjectByName(FileName, tabs); open >= 0 && !FileName.isEmpty()) {
        tabSetEdit_->SetTabIndex(open);
        return nullptr;
    }
    QString name = FileName;
    if (name.isEmpty())
        name = QStringLiteral("Untitled%1").arg(++untitledCounter_);
    auto* document = new TFileObject(name, !RemotePath.isEmpty());
    document->IncLoading();
    document->Untitled = FileName.isEmpty();
    tabSetEdit_->SetTabIndex(tabs.AddObject(name, document));
    document->LoadIntoEditor(name, *synMemo_, ParserIndex);
    if (!RemotePath.isEmpty()) {
        document->RemotePath = RemotePath;
        tempFiles_.Add(name);
    }
    document->RestoreEditorState(*synMemo_);
    document->DecLoading();
    UpdateEditCaption();
    return document;
}

void TEditorArea::TabSetEditChange(int NewTab)
{
    if (TFileObject* outgoing = GetDocument(-1))
        outgoing->SaveEditorState(*synMemo_);
    if (TFileObject* incoming = GetDocument(NewTab); incoming && !incoming->IsLoading())
        incoming->RestoreEditorState(*synMemo_);
}

bool TEditorArea::CloseDocument(int Index)
{
    if (!GetDocument(Index))
        return true;
    if (Index < 0)
        Index = tabSetEdit_->TabIndex();
    SyncModified();
    const TFileObject* document = GetDocument(Index);
    // Its text is safe once on the server: the upload that runs decides.
    if (upload_.Document != document && !SaveDocument(Index, document->Untitled, false, !document->Modified))
        return false;
    if (upload_.Document == document) {
        upload_.CloseWhenSaved = true;
        tabSetEdit_->Refresh();
        return true;
    }
    RemoveDocument(Index);
    return true;
}

void TEditorArea::RemoveDocument(int Index)
{
    // The document to close is the one the editor shows (SaveDocument showed it).
    tabSetEdit_->SetTabIndex(Index);
    TStrings& tabs = tabSetEdit_->Tabs();
    tabs.BeginUpdate();
    synMemo_->Lines().BeginUpdate();
    synMemo_->Clear();
    delete GetDocument(Index);
    tabs.Delete(Index);
    Index = std::min(Index, tabs.Count() - 1);
    if (TFileObject* next = GetDocument(Index))
        next->RestoreEditorState(*synMemo_);
    synMemo_->Lines().EndUpdate();
    if (tabs.Count() > 0)
        tabSetEdit_->SetTabIndex(Index);
    else
        ShowEditor(false);
    tabs.EndUpdate();
    UpdateEditCaption();
}

bool TEditorArea::CloseAllDocuments()
{
    for (int i = tabSetEdit_->Tabs().Count() - 1; i >= 0; --i) {
        if (!CloseDocument(i))
            return false;
        if (upload_.CloseWhenSaved) {
            closeAllWaits_ = true;
            return true;
        }
    }
    return true;
}

void TEditorArea::CancelWaitingClose()
{
    upload_.CloseWhenSaved = false;
    closeAllWaits_ = false;
    tabSetEdit_->Refresh();
}

bool TEditorArea::ShownModified(int Index) const
{
    const TFileObject* document = GetDocument(Index);
    return document && (document->Modified || document == upload_.Document);
}

void TEditorArea::FreeAllDocuments()
{
    TStrings& tabs = tabSetEdit_->Tabs();
    tabs.BeginUpdate();
    synMemo_->Lines().BeginUpdate();
    synMemo_->SetParser(1, nullptr);
    synMemo_->Clear();
    upload_ = {};
    closeAllWaits_ = false;
    for (int i = tabs.Count() - 1; i >= 0; --i) {
        delete GetDocument(i);
        tabs.Delete(i);
    }
    synMemo_->Lines().EndUpdate();
    tabs.EndUpdate();
}

void TEditorArea::OpenLocalDocument(const QString& FileName)
{
    host_.ShowEditTab();
    OpenDocument(FileName, QString());
}

void TEditorArea::OpenCachedListing(const QString& FileName)
{
    OpenLocalDocument(FileName);
    // The listing shows as a new plain-text document named after its file, not the cache file.
    TFileObject* document = GetDocument(-1);
    if (!document || document->FileName != FileName)
        return;
    document->FileName = QFileInfo(FileName).fileName();
    document->Untitled = true;
    document->Modified = true;
    synMemo_->Title = document->FileName;
    synMemo_->SetModified(true);
    SetDocumentParser(parserPlainText_);
}

void TEditorArea::WarnUnableToOpen(const QString& FileName)
{
    MessageDlg(ApplicationTitle() + QStringLiteral(" ") +
                   Format(QStringLiteral("was unable to open '%s'. The file may have moved or the appropriate document "
                                         "parser could not be loaded."),
                          {ExtractFileName(FileName)}),
               mtWarning, {mbOK});
}

void TEditorArea::actEditOpenExecute()
{
    dlgOpen_->InitialDir = localPane_.CurrentFolder();
    dlgOpen_->FilterIndex = 1;
    if (!dlgOpen_->Execute())
        return;
    if (OpenDocument(dlgOpen_->FileName, QString()))
        host_.ShowEditTab();
    else
        WarnUnableToOpen(dlgOpen_->FileName);
}

void TEditorArea::actEditNewExecute(bool InsertPage)
{
    QString html;
    TEditPageFrm::Execute(0, QString(), html);
    if (html.isEmpty())
        return;
    AddDocument(QString(), WebParserIndex(), QString());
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
    engine_.SaveLogFile(true);
    const QString path = TSessionLog::LogFilePath();
    host_.ShowEditTab();
    if (QFileInfo::exists(path)) {
        OpenDocument(path, QString());
        return;
    }
    if (AddDocument(path, PlainParserIndex(), QString()))
        synMemo_->Lines().SetText(engine_.Log().Lines().join('\n'));
}
