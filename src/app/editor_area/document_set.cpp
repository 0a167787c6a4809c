// TDocumentSet: the documents: opening, adding, switching, closing them, and freeing them all.
#include "app/editor_area/document_set.h"

#include "app/editor_area/editor_host.h"
#include "app/editor_area/editor_tab_set.h"
#include "dialogs/ag_file_dialogs.h"
#include "editor/document/memo_strings.h"
#include "editor/file_object.h"
#include "editor/parser_repository.h"
#include "editor/syntax_memo.h"
#include "platform/rtl/string_list.h"
#include "session/session_engine.h"
#include "session/session_listeners.h"

#include <QFileInfo>

TDocumentSet::TDocumentSet(TSyntaxMemo& Editor, TTabSetEdit& Tabs, TSessionEngine& Engine, IStatusLine& Status,
                           IEditorHost& Host, IDocumentView& View)
    : editor_(Editor),
      tabs_(Tabs),
      engine_(Engine),
      status_(Status),
      host_(Host),
      view_(View),
      dlgSave_(std::make_unique<TAgSaveDialog>(nullptr)),
      tempFiles_([this](const QString& File) { return IndexOfFileObjectByName(File, tabs_.Tabs()) >= 0; })
{
    // The hidden window turns a posted WM_CONTINUE_CLOSING into ContinueClosing, so a close that
    // stopped to wait for an upload can resume later from the message loop.
    handle_ = win::AllocateHWnd([this](win::TMessage& Message) {
        if (Message.Msg == WM_CONTINUE_CLOSING)
            ContinueClosing();
    });
    dlgSave_->FilterIndex = 1;
    dlgSave_->Options = ofOverwritePrompt;
    // FilterIndex counts from 1 and dlgSaveTag_ from 0: picking the second filter (FilterIndex 2)
    // stores 1.
    dlgSave_->OnTypeChange = [this](TObject*) { dlgSaveTag_ = dlgSave_->FilterIndex - 1; };
    // The engine gets the list here and loses it in the destructor, before tempFiles_ is destroyed
    // with the set.
    engine_.SetEditorTempFiles(&tempFiles_);
}

TDocumentSet::~TDocumentSet()
{
    engine_.SetEditorTempFiles(nullptr);
    win::DeallocateHWnd(handle_);
}

void TDocumentSet::SetFileFilter(const QString& Filter)
{
    dlgSave_->Filter = Filter;
}

TFileObject* TDocumentSet::GetDocument(int Index) const
{
    // -1 resolves to the current tab. With no tab selected, that index is negative and the result
    // is null, as for any index outside 0..Count-1.
    if (Index == -1)
        Index = tabs_.TabIndex();
    if (Index < 0 || Index >= tabs_.Tabs().Count())
        return nullptr;
    return static_cast<TFileObject*>(tabs_.Tabs().Objects(Index));
}

bool TDocumentSet::OpenDocument(const QString& FileName, const QString& RemotePath)
{
    if (!QFileInfo(FileName).isFile())
        return false;
    // A server document's parser is chosen by the remote file's name, the text after the last '/'.
    // For example, "/www/index.html" gives "index.html"; with no '/', lastIndexOf gives -1 and
    // mid(0) keeps the whole path.
    const int parserIndex =
        ParserIndexForFileDef(RemotePath.isEmpty() ? FileName : RemotePath.mid(RemotePath.lastIndexOf('/') + 1));
    if (parserIndex == -1)
        return false;
    status_.SetStatusText(QStringLiteral("Loading document..."), 2);
    AddDocument(FileName, parserIndex, RemotePath);
    status_.SetStatusText(QString(), 2);
    // The opened document is typed into at once (and the Edit menu serves it).
    editor_.setFocus();
    return true;
}

TFileObject* TDocumentSet::AddDocument(const QString& FileName, int ParserIndex, const QString& RemotePath)
{
    editor_.Tag = 0;
    if (editor_.isHidden())
        view_.ShowEditor(true);
    if (const TFileObject* current = GetDocument(-1)) {
        // Remote documents are matched by remote path, local ones by file name. An empty FileName
        // never counts as the same, so each new untitled document gets its own tab.
        const bool same = current->IsRemote ? current->RemotePath == RemotePath : current->FileName == FileName;
        if (same && !FileName.isEmpty())
            return nullptr;
    }
    TStrings& tabs = tabs_.Tabs();
    if (const int open = IndexOfFileObjectByName(FileName, tabs); open >= 0 && !FileName.isEmpty()) {
        tabs_.SetTabIndex(open);
        return nullptr;
    }
    QString name = FileName;
    // The counter is raised before use, so the first untitled document is "Untitled1".
    if (name.isEmpty())
        name = QStringLiteral("Untitled%1").arg(++untitledCounter_);
    auto* document = new TFileObject(name, !RemotePath.isEmpty());
    // The document counts as loading before its tab is selected. If the selection reaches
    // TabChanging, the IsLoading check there skips restoring state that has not been loaded yet.
    document->IncLoading();
    document->Untitled = FileName.isEmpty();
    tabs_.SetTabIndex(tabs.AddObject(name, document));
    document->LoadIntoEditor(name, editor_, ParserIndex);
    if (!RemotePath.isEmpty()) {
        document->RemotePath = RemotePath;
        document->Site = ConnectedSite();
        // The local copy of a server document joins the temporary files.
        tempFiles_.Add(name);
    }
    document->RestoreEditorState(editor_);
    document->DecLoading();
    view_.UpdateEditCaption();
    return document;
}

void TDocumentSet::TabChanging(int NewTab)
{
    // Both documents share the one editor, so the outgoing state must be parked before the
    // incoming one overwrites it.
    if (TFileObject* outgoing = GetDocument(-1))
        outgoing->SaveEditorState(editor_);
    if (TFileObject* incoming = GetDocument(NewTab); incoming && !incoming->IsLoading())
        incoming->RestoreEditorState(editor_);
}

bool TDocumentSet::CloseDocument(int Index)
{
    // A tab without a document has nothing to close, which counts as success.
    if (!GetDocument(Index))
        return true;
    // -1 is resolved to a real index because RemoveDocument selects the tab by this index.
    if (Index < 0)
        Index = tabs_.TabIndex();
    // The flag must mirror the editor before it decides NoPrompt: an unmodified document closes
    // without a question.
    SyncModified();
    const TFileObject* document = GetDocument(Index);
    // Its text is safe once on the server: the upload that runs decides.
    if (upload_.Document != document && !SaveDocument(Index, document->Untitled, false, !document->Modified))
        return false;
    // The document whose upload runs, whether already running or just started by SaveDocument,
    // stays open. Refresh redraws its tab, which ShownModified shows as modified.
    if (upload_.Document == document) {
        upload_.CloseWhenSaved = true;
        tabs_.Refresh();
        return true;
    }
    RemoveDocument(Index);
    return true;
}

void TDocumentSet::RemoveDocument(int Index)
{
    // The document to close is the one the editor shows (SaveDocument showed it).
    tabs_.SetTabIndex(Index);
    TStrings& tabs = tabs_.Tabs();
    tabs.BeginUpdate();
    editor_.Lines().BeginUpdate();
    editor_.Clear();
    // The document object is freed before its tab entry goes, while GetDocument can still find it.
    delete GetDocument(Index);
    tabs.Delete(Index);
    // The tab that slid into Index becomes current, or the new last one. Removing index 2 of 3
    // tabs leaves 2, and min(2, 1) picks 1; removing index 0 picks the former tab 1.
    Index = std::min(Index, tabs.Count() - 1);
    if (TFileObject* next = GetDocument(Index))
        next->RestoreEditorState(editor_);
    editor_.Lines().EndUpdate();
    if (tabs.Count() > 0)
        tabs_.SetTabIndex(Index);
    else
        view_.ShowEditor(false);
    tabs.EndUpdate();
    view_.UpdateEditCaption();
}

bool TDocumentSet::CloseAllDocuments()
{
    // Going from the last tab down keeps the indices of the tabs not yet visited unchanged by each
    // removal.
    for (int i = tabs_.Tabs().Count() - 1; i >= 0; --i) {
        if (!CloseDocument(i))
            return false;
        // The loop stops at a document waiting for its upload and returns true although tabs
        // remain. closeAllWaits_ makes CloseWaits report the pending close.
        if (upload_.CloseWhenSaved) {
            closeAllWaits_ = true;
            return true;
        }
    }
    return true;
}

void TDocumentSet::CancelWaitingClose()
{
    upload_.CloseWhenSaved = false;
    closeAllWaits_ = false;
    tabs_.Refresh();
}

bool TDocumentSet::ShownModified(int Index) const
{
    const TFileObject* document = GetDocument(Index);
    return document && (document->Modified || document == upload_.Document);
}

void TDocumentSet::FreeAllDocuments()
{
    TStrings& tabs = tabs_.Tabs();
    tabs.BeginUpdate();
    editor_.Lines().BeginUpdate();
    editor_.SetParser(1, nullptr);
    editor_.Clear();
    // The running upload and any waiting close are forgotten along with the documents they point
    // to.
    upload_ = {};
    closeAllWaits_ = false;
    for (int i = tabs.Count() - 1; i >= 0; --i) {
        delete GetDocument(i);
        tabs.Delete(i);
    }
    editor_.Lines().EndUpdate();
    tabs.EndUpdate();
}

