// TDocumentUploads: a document's upload with its completion.
#include "session/document_uploads.h"

#include "platform/rtl/format.h"
#include "routines/path_routines.h"
#include "session/session_core.h"
#include "session/transfer_queue.h"

TDocumentUploads::TDocumentUploads(TSessionCore& Session, TTransferQueue& Transfers)
    : session_(Session), transfers_(Transfers)
{
}

void TDocumentUploads::UploadDocument(const QString& LocalFile, const QString& Remote, bool ThenChangeFolder,
                                      std::function<void(const QString& Failure)> Done)
{
    // The folder change is recorded before the upload starts, so it is already in the request
    // record when the upload's request ends.
    if (ThenChangeFolder)
        session_.Request.ChangeToUploadFolderAfterUpload();
    // Done is registered with the request record before the transfer queue starts the upload, so
    // DocumentUploadEnded finds it when that request ends.
    session_.Request.StartDocumentUpload(LocalFile, Remote, std::move(Done));
    transfers_.UploadFile(LocalFile, Remote);
}

bool TDocumentUploads::SavingDocument() const
{
    return session_.Request.Current().SavingDocument;
}

void TDocumentUploads::DocumentUploadEnded(const TAskedRequest& Ended, TFtpRequest RqType, int Error,
                                           int Reply, const QString& Reason)
{
    const TSessionRequest& request = session_.Request.Current();
    // Without a pending Done no document upload is running, and the end of any other request is
    // ignored.
    if (!request.DocumentDone)
        return;
    // The transfer type changed first, and the session has gone on with the upload.
    if (RqType == ftpTypeSetAsync && Error == 0 && request.Asked.Step == TSessionRequestStep::Uploading)
        return;
    // A save counts only when this document's local file was put with no error and the server
    // replied 226 or 250; a put that ends with Error 0 but reply 451 is a failure.
    const bool saved = RqType == ftpPutAsync && Ended.Local == request.DocumentFile && Error == 0 &&
                       (Reply == 226 || Reply == 250);
    const QString remote = request.DocumentRemote;
    const auto done = session_.Request.TakeDocumentDone();
    // The failure text is "" on a save, else Reason, or the error number when Reason is empty:
    // Error 10060 with no Reason gives "10060".
    const QString failure = saved ? QString() : Reason.isEmpty() ? QString::number(Error) : Reason;
    if (!saved) {
        const QString text = Format(QStringLiteral("* %s of %s failed: %s"),
                                    {QStringLiteral("File Upload"), ExtractRemoteName(remote), failure});
        session_.State.SetStatusText(text, 3);
        // The listing the failure fetched again shows the document's failure when it is in.
        if (!session_.Request.TakeRefusal().isEmpty())
            session_.Request.KeepRefusal(text);
    }
    done(failure);
}
