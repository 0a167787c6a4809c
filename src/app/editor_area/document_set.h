// TDocumentSet: the editor's documents: each tab's document with its local file and, for a
// server document, its remote path and "~ED" copy; opening, adding, switching, saving and closing
// them, and the uploads of server documents through the session's command.
#pragma once

#include "app/editor_area/editor_temp_files.h"
#include "app/editor_area/focus_return.h"
#include "platform/messages/messages.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class IEditorHost;
class IStatusLine;
class TAgSaveDialog;
class TCustomSyntaxMemoParser;
struct TDocumentSite;
class TFileObject;
class TSessionEngine;
class TSyntaxMemo;
class TTabSetEdit;

// The message that goes on closing every document once an upload it waited for has ended.
constexpr unsigned WM_CONTINUE_CLOSING = 1024 + 38;

// What the document set asks of the area that shows its documents.
class IDocumentView {
public:
    virtual ~IDocumentView() = default;

    // The editor with its tabs (HasDocuments), or the hint shown without a document.
    virtual void ShowEditor(bool HasDocuments) = 0;
    // The frame names the current document.
    virtual void UpdateEditCaption() = 0;
    // Applies Parser to the editor and names it in the current document (null does nothing).
    virtual void SetDocumentParser(TCustomSyntaxMemoParser* Parser) = 0;
};

// One editor shows the documents in turn: each is parked with its state in its file object
// between showings. A server document closes only once its upload has succeeded; a failed upload
// leaves it open and modified, with a message that says why. GUI thread only.
class TDocumentSet {
public:
    // Editor shows the documents, Tabs holds one tab per document (its object the document).
    TDocumentSet(TSyntaxMemo& Editor, TTabSetEdit& Tabs, TSessionEngine& Engine, IStatusLine& Status,
                 IEditorHost& Host, IDocumentView& View);
    ~TDocumentSet();
    TDocumentSet(const TDocumentSet&) = delete;
    TDocumentSet& operator=(const TDocumentSet&) = delete;

    // The temporary files of server documents, previews and pictures, deleted when the set goes.
    TEditorTempFiles& TempFiles() { return tempFiles_; }
    // The filter of the local save-as dialog ("Name|Patterns|" each, then all files).
    void SetFileFilter(const QString& Filter);

    // The document of tab Index (-1: the current tab); null when there is none.
    TFileObject* GetDocument(int Index) const;
    // Opens a local file, or the downloaded copy of the server file RemotePath; false when the
    // file is missing or no parser fits it. A document already open only has its tab selected.
    bool OpenDocument(const QString& FileName, const QString& RemotePath);
    // A new tab for FileName ("" makes "Untitled<n>") with the parser at ParserIndex; null when
    // that document is open already (its tab is selected instead).
    TFileObject* AddDocument(const QString& FileName, int ParserIndex, const QString& RemotePath);
    // The current tab is about to become NewTab: the editor parks the outgoing document's state
    // and takes the incoming one's.
    void TabChanging(int NewTab);
    // The one save routine behind every save command and the close prompt (Index -1: the current
    // tab): asks whether to save a modified document unless NoPrompt, asks a name when AskName or
    // the document is untitled (a remote name when it is or goes ToServer), then writes it. False
    // when the user cancelled anywhere.
    bool SaveDocument(int Index, bool AskName, bool ToServer, bool NoPrompt);
    // Saves the shown document to a local file the user names (RevealEditor: the editor shows
    // first); a save that does not happen leaves it as it was, a server document included.
    void SaveToLocalFile(bool RevealEditor);
    // The current document's flag mirrors the editor's.
    void SyncModified();
    // Closes tab Index (-1: the current one) after the save question; false when cancelled. A
    // server document whose upload runs (or was just started by the question) stays open until
    // the upload has succeeded, and closes then unless it was changed meanwhile (CloseWaits).
    bool CloseDocument(int Index);
    // Closes every tab from the last to the first; false at the first cancel (the window's close
    // query stops there). One that waits for its upload stops the loop, which goes on once that
    // document has closed.
    bool CloseAllDocuments();
    // A close waits for the upload of a document; it ends (the host hears WaitingCloseEnded) when
    // the closing has gone on, or when the upload failed and the document stays open.
    bool CloseWaits() const { return upload_.CloseWhenSaved || closeAllWaits_; }
    // The window's close gave up: the documents stay open (a running upload goes on).
    void CancelWaitingClose();
    // Tab Index shows its document as modified: changed since it was saved, or its upload runs.
    bool ShownModified(int Index) const;
    // The tab of Index goes with its document, without a question.
    void RemoveDocument(int Index);
    // Frees every document without a question.
    void FreeAllDocuments();
    // The program is shut down at once: the text of every document whose save did not complete
    // (modified, or its upload running) is kept in the program's data folder ("Kept Edits/"), and
    // the end of a running upload is no longer followed. Where a text cannot be kept there (a full
    // disk), none is: the user is told why, the documents stay open with their changes and their
    // upload goes on, and the result is false, for the program not to shut down at once.
    bool KeepUnsavedEdits();
    // Offers to reopen the texts the last shut-down kept, naming the documents they were; they are
    // offered once, and stay in their folder whatever the answer (kept_edits.cpp).
    void OfferKeptEdits();
    // A new "~ED" copy in the private temporary folder with the extension of RemoteName.
    static QString NewEditorCopy(const QString& RemoteName);
    // Leaving the connected site (a disconnect, another site chosen): each modified document of
    // that site is asked about as closing asks. Cancel leaves nothing: the session stays, and the
    // site or folder chosen to go to next is dropped. The documents answered Yes are uploaded one
    // after the other, then Leave runs; a failed upload stops there as a Cancel does.
    void LeaveSite(std::function<void()> Leave);

private:
    // Writes the texts of the documents of the tabs Unsaved, and the list that offers them at the
    // next start, into the folder of kept texts; raises when one cannot be written, leaving none.
    void WriteKeptEdits(const std::vector<int>& Unsaved);
    // True when the server save-as may go on with the remote name Name (no replacement, or the
    // user allowed it).
    bool ReplaceCheck(int Index, const QString& Name);
    // Writes a local document to FileName, or uploads a server document (into its own folder or,
    // when the user chooses, the current one). False when cancelled, offline or busy.
    bool WriteDocument(int Index, const QString& FileName);
    // Names a document after a save-as: a server document keeps its folder (the current one for
    // a new server document, which gets a "~ED" copy), a local one becomes NewName.
    void SetDocumentName(int Index, const QString& NewName);
    // Writes the shown document's text to FileName and marks it saved.
    void SaveText(TFileObject& Document, const QString& FileName);

    // Uploads (document_uploads.cpp).
    // Writes the document's copy and starts its upload to its RemotePath, followed to its end
    // (with ThenChangeFolder the session then changes into the folder it went to).
    bool UploadDocument(TFileObject& Document, bool ThenChangeFolder = false);
    // The end of the upload ("" when it succeeded, else why it failed).
    void UploadEnded(const QString& Failure);
    // The document whose close waited for its upload closes, unless it was changed meanwhile.
    void CloseUploaded(TFileObject& Document);
    // The document counts as modified again, and the status bar and a message say why.
    void UploadFailed(TFileObject& Document, const QString& Reason);
    // Closing all documents goes on (WM_CONTINUE_CLOSING).
    void ContinueClosing();

    // Server documents and their sites (document_sites.cpp).
    // The site of the session: its profile's name, the client's host, port and user.
    TDocumentSite ConnectedSite() const;
    // A server document saved while the session is on another site: the user reconnects to the
    // document's site and saves there, saves a local copy, or cancels. False unless the copy
    // was written (an upload after the reconnect ends later).
    bool SaveToOtherSite(TFileObject& Document);
    // Writes the shown document's text to a file the user names; the document stays as it was,
    // a server document with its changes.
    bool SaveLocalCopy();
    // Leaves the connected site for the document's and uploads the document there once the new
    // session is ready.
    bool ReconnectAndSave(TFileObject& Document);
    // Waits for the session that the reconnect starts: uploads the document once it is ready on
    // the document's site, and gives up once no session to that site is coming.
    void SaveWhenReconnected();
    void SaveNextBeforeLeaving();
    // The session stays: what leaving it would have saved or connected to next is dropped.
    void StayOnSite();
    // Document is one of the open documents; it becomes the shown one (the text an upload saves).
    bool ShowDocument(const TFileObject* Document);

    TSyntaxMemo& editor_;
    TTabSetEdit& tabs_;
    TSessionEngine& engine_;
    IStatusLine& status_;
    IEditorHost& host_;
    IDocumentView& view_;
    win::HWND handle_ = nullptr;
    // New documents made in this run: the next is "Untitled" + the counter after raising it.
    int untitledCounter_ = 0;
    // The save dialog of the local save-as; its tag is the filter the user last picked (0-based).
    std::unique_ptr<TAgSaveDialog> dlgSave_;
    int dlgSaveTag_ = 0;
    // The upload of a server document's copy that runs (null: none; the client runs one request
    // at a time), and whether the document closes once it has succeeded.
    struct TDocumentUpload {
        TFileObject* Document = nullptr;
        bool CloseWhenSaved = false;
    };
    TDocumentUpload upload_;
    // The editor gets the keys again when the upload ends.
    TFocusReturn focusAfterUpload_;
    // Closing all documents stopped at the upload's document and goes on after it.
    bool closeAllWaits_ = false;
    // Leaving the site: the documents still to upload first, and the leave itself (empty while
    // the site is not being left).
    struct TSiteLeave {
        std::vector<TFileObject*> Documents;
        std::function<void()> Leave;
    };
    TSiteLeave leaving_;
    // The document to upload once the session is on its site again (null: none).
    TFileObject* reconnectSave_ = nullptr;
    // Constructed before any document opens and destroyed after they are freed.
    TEditorTempFiles tempFiles_;
    // The session's completions run only while the set is there.
    std::shared_ptr<TDocumentSet*> self_ = std::make_shared<TDocumentSet*>(this);
};
