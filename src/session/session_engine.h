// TSessionEngine: the main window's FTP session over one client, composed of parts that each hold
// one concern:
//   TSessionCore       (session_core.h)       what every part works with: the client, the listeners,
//                                             the local pane, the request record, the job, the
//                                             state, the log and the remote list; and Ask, the one
//                                             road by which a request starts on the client
//   TRequestRecord     (request_record.h)     the request the session asked for, with its names,
//                                             and what follows its end; each change logged
//   TSiteConnection    (site_connection.h)    the server profile applied, connecting and the
//                                             login's steps, a refused login, the end of a session
//   TFolderCommands    (folder_commands.h)    changing folders, making, renaming, permissions,
//                                             quoted commands, the transfer type; new names
//   TRemoteListing     (remote_listing.h)     the listing of the current folder, its cache file and
//                                             the list filled from it
//   TTransferQueue     (transfer_queue.h)     the download, upload and delete queues with their walk
//                                             through folder trees, one file's transfer, the replace
//                                             question, and what a queue could not do
//   TDocumentUploads   (document_uploads.h)   a document saved back to the server, with its
//                                             completion
//   TRequestSequencer  (request_sequencer.h)  the end of each request: Decide takes the next step
//                                             from the record and the reply; the waits for an idle
//                                             client
//   TClientEvents      (client_events.h)      the client's other events: progress, errors,
//                                             time-outs, the dialogue, the connection's opening and
//                                             closing
#pragma once

#include "session/client_events.h"
#include "session/document_uploads.h"
#include "session/folder_commands.h"
#include "session/remote_listing.h"
#include "session/request_sequencer.h"
#include "session/session_core.h"
#include "session/site_connection.h"
#include "session/transfer_queue.h"

#include <QString>

class IEditorTempFiles;
class ILocalPane;
class TFtpClient2;

// The only road to the client: every request the user can start is a command of one of the parts,
// and each command sets what follows its request in the request record. The engine drives the
// client through the request wrappers, its properties and its events; tells the status line, the
// bottom tabs and the remote pane through its listeners, and reaches the local pane through
// ILocalPane. GUI thread only.
class TSessionEngine {
public:
    TSessionEngine(TFtpClient2& Client, const TSessionListeners& Listeners, ILocalPane& LocalPane);
    // The window's listeners, wired once the parts that implement them are built.
    void Listen(const TSessionListeners& Listeners) { core_.Listeners = Listeners; }
    // The client is connected and runs no request.
    bool Ready() const { return core_.Ready(); }

    // What the session works with, to read. Only the session's commands change them.
    const TFtpClient2& Client() const { return core_.Client; }
    // What the session is doing: the request it asked for with what follows it, and the queue.
    const TSessionRequest& Request() const { return core_.Request.Current(); }
    const TSessionJob& Job() const { return core_.Job; }
    const TSessionState& State() const { return core_.State; }
    const TSessionLog& Log() const { return core_.Log; }
    const TRemoteListModel& RemoteList() const { return core_.RemoteList; }

    // The parts, with the user's commands.
    TSiteConnection& Connection() { return connection_; }
    TFolderCommands& Folders() { return folders_; }
    TRemoteListing& Listing() { return listing_; }
    TTransferQueue& Transfers() { return transfers_; }
    TDocumentUploads& Documents() { return documents_; }
    TRequestSequencer& Sequencer() { return sequencer_; }
    TClientEvents& Events() { return events_; }

    // Stops whatever the client runs, at once and without a request end.
    void Abort() { core_.Abort(); }
    // The log: a line added, the lines naming the Winsock version, every line forgotten, the
    // lines written to the log file.
    void AddLogLine(const QString& Text) { core_.Log.AddLogLine(Text); }
    void LogWinsockVersion();
    void ClearLog() { core_.Log.Clear(); }
    bool SaveLogFile(bool Force) { return core_.Log.SaveLogFile(Force); }
    // The program's temporary files that stand for server files (null: none).
    void SetEditorTempFiles(IEditorTempFiles* Files) { core_.State.SetEditorTempFiles(Files); }

protected:
    // A session test reaches it to set up the middle of a session; nothing else does.
    TSessionCore core_;

private:
    TRemoteListing listing_;
    TTransferQueue transfers_;
    TFolderCommands folders_;
    TSiteConnection connection_;
    TDocumentUploads documents_;
    TRequestSequencer sequencer_;
    TClientEvents events_;
};
