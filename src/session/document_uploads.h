// TDocumentUploads: the editor's documents saved back to the server: the upload with its
// completion, which is told how the upload ended, and the listings that follow a save.
#pragma once

#include "ftp/client/ftp_types.h"
#include "session/request_record.h"

#include <QString>
#include <functional>

class TSessionCore;
class TTransferQueue;

// A part of the session engine. GUI thread only.
class TDocumentUploads {
public:
    TDocumentUploads(TSessionCore& Session, TTransferQueue& Transfers);

    // Uploads the saved document LocalFile as the server file Remote (a full path). Done runs at
    // the end of its request with "" when the server took the whole file, else the reason it
    // failed, which the status line then shows ("* File Upload of <name> failed: <reason>"), also
    // once the listing of the current folder, fetched again after the failure, is in; with
    // ThenChangeFolder the session changes into the folder it went to.
    void UploadDocument(const QString& LocalFile, const QString& Remote, bool ThenChangeFolder,
                        std::function<void(const QString& Failure)> Done);
    // True from a document's upload until the session runs nothing again: the listings in between
    // (the folder fetched again after the upload, or the folder changed into) follow the save,
    // not a request of the user's.
    bool SavingDocument() const;

    // The step at the end of a request: the running document upload is told of the end of its
    // request Ended (Reply and Reason: the server's code and what the server or the client said of
    // it).
    void DocumentUploadEnded(const TAskedRequest& Ended, TFtpRequest RqType, int Error, int Reply,
                             const QString& Reason);

private:
    TSessionCore& session_;
    TTransferQueue& transfers_;
};
