// TDocumentSet: the uploads of server documents, followed to their end: a document whose close
// waited for its upload closes once the upload has succeeded, a failed upload leaves the
// document open and modified and says why, and either way the editor gets the keys back.
#include "app/editor_area/document_set.h"

#include "app/editor_area/editor_host.h"
#include "app/editor_area/editor_tab_set.h"
#include "dialogs/ftp_progress_dlg.h"
#include "editor/file_object.h"
#include "editor/syntax_memo.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/message_dialogs.h"
#include "routines/path_routines.h"
#include "session/session_engine.h"
#include "session/session_listeners.h"

bool TDocumentSet::UploadDocument(TFileObject& Document, bool ThenChangeFolder)
{
    SaveText(Document, Document.FileName);
    GetFtpProgressDlgFrm()->Reset();
    upload_ = {&Document, false};
    focusAfterUpload_.Begin(editor_);
    engine_.Documents().UploadDocument(Document.FileName, Document.RemotePath, ThenChangeFolder,
                           [alive = std::weak_ptr<TDocumentSet*>(self_)](const QString& Failure) {
                               if (const auto area = alive.lock())
                                   (*area)->UploadEnded(Failure);
                           });
    return true;
}

void TDocumentSet::UploadEnded(const QString& Failure)
{
    const bool closeWaited = CloseWaits();
    if (TFileObject* document = upload_.Document) {
        const bool closeWhenSaved = upload_.CloseWhenSaved;
        upload_ = {};
        tabs_.Refresh();
        if (!Failure.isEmpty())
            UploadFailed(*document, Failure);
        else if (closeWhenSaved)
            CloseUploaded(*document);
        // The transfer window and a message may have taken the focus: the keys come back once
        // the session's steps (the listing after the upload) are over.
        engine_.Sequencer().WhenIdle([alive = std::weak_ptr<TDocumentSet*>(self_)] {
            if (const auto area = alive.lock())
                (*area)->focusAfterUpload_.End();
        });
    }
    if (leaving_.Leave) {
        if (Failure.isEmpty()) {
            engine_.Sequencer().WhenIdle([alive = std::weak_ptr<TDocumentSet*>(self_)] {
                if (const auto area = alive.lock())
                    (*area)->SaveNextBeforeLeaving();
            });
        } else {
            StayOnSite();
        }
    }
    if (closeAllWaits_) {
        // The session's next step (the listing after an upload) ends first.
        engine_.Sequencer().WhenIdle([alive = std::weak_ptr<TDocumentSet*>(self_)] {
            if (const auto area = alive.lock())
                win::PostMessage((*area)->handle_, WM_CONTINUE_CLOSING, 0, 0);
        });
        return;
    }
    if (closeWaited)
        host_.WaitingCloseEnded();
}

void TDocumentSet::CloseUploaded(TFileObject& Document)
{
    const bool changed = &Document == GetDocument(-1) ? editor_.Modified() : Document.Modified;
    // Typed into while it was being uploaded: it stays open, and so do the documents after it.
    if (changed) {
        closeAllWaits_ = false;
        return;
    }
    RemoveDocument(tabs_.Tabs().IndexOfObject(&Document));
}

void TDocumentSet::UploadFailed(TFileObject& Document, const QString& Reason)
{
    // The edits are nowhere but in the document and its copy: it stays open, marked modified,
    // and a close asks again.
    closeAllWaits_ = false;
    Document.Modified = true;
    if (&Document == GetDocument(-1))
        editor_.SetModified(true);
    tabs_.Refresh();
    // The session's status line already names the failure.
    const QString name = ExtractRemoteName(Document.RemotePath);
    MessageDlg(Format(QStringLiteral("The upload of '%s' failed: %s\r\nThe document stays open with its changes."),
                      {name, Reason}),
               mtError, {mbOK});
}

void TDocumentSet::ContinueClosing()
{
    if (!closeAllWaits_ || upload_.Document)
        return;
    closeAllWaits_ = false;
    CloseAllDocuments();
    if (!CloseWaits())
        host_.WaitingCloseEnded();
}
