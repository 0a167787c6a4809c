// TEditorArea: the editor area of the main window: the editor with a tab per open document (local
// files, and server files edited in "~ED" copies and uploaded again when saved), the frame that
// names the current document, the hint shown while none is open, the seven language parsers, the
// editor's commands (open, save, close, undo and redo, the HTML insertions, find, printing), the
// Edit menu, the pictures handed to the image viewer, and what is dropped on the editor.
#pragma once

#include "app/editor_area/editor_temp_files.h"
#include "editor/language/custom_syntax_memo_parser.h"
#include "ftp/client/ftp_types.h"
#include "platform/messages/messages.h"
#include "platform/rtl/object.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class IEditorHost;
class IStatusLine;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class QRect;
class QWidget;
class TAgOpenDialog;
class TAgSaveDialog;
class TCodeTemplates;
class TCommandTable;
class TCustomSyntaxMemoParser;
class TDropFileTarget;
class TEditFrame;
class TFileObject;
class TImageList;
class TLocalPane;
class THtmlCommands;
class TPrintCommands;
class TRemotePane;
class TSessionEngine;
class TSyntaxMemo;
class TSyntaxMemoParser;
class TTabSetEdit;
struct TImageOpen;

// Hands the pending image to the viewer once the event that downloaded it has returned.
constexpr unsigned WM_IMAGE_OPEN = 1024 + 37;
// Goes on closing all documents once the upload of the one that stopped it has succeeded and the
// client is idle.
constexpr unsigned WM_CONTINUE_CLOSING = 1024 + 38;

// The window makes it once its own actions and the bottom tabs' are made (the editor's actions
// follow theirs in the action lists), gives it the page of the bottom area its panel goes in, and
// destroys it before it saves its own settings. GUI thread only.
class TEditorArea : public TComponent {
public:
    // Builds the panel pnlEdit inside Pages (the window puts it on the bottom area's first page),
    // the parsers and the Edit menu, and adds and binds the editor's actions in Commands. Window
    // is the parent of the dialogs and menus; Images the program's small pictures, SystemImages
    // the system's (the image viewer's file icon). The panes' focused entries and selections are
    // what "edit the selected file" and a drag onto the editor take; Status is the status line.
    TEditorArea(QWidget& Window, QWidget& Pages, TCommandTable& Commands, TSessionEngine& Engine, const TImageList& Images,
                const TImageList& SystemImages, TRemotePane& RemotePane, TLocalPane& LocalPane, IStatusLine& Status,
                IEditorHost& Host);
    // Frees the documents without a question, saves the parsers' settings, and goes with its
    // widgets and menus.
    ~TEditorArea() override;

    // The area's panel, the editor, the strip of document tabs, the frame that names the current
    // document, and the hint shown while no document is open.
    QWidget* pnlEdit() const { return pnlEdit_.get(); }
    TSyntaxMemo* SynMemo() const { return synMemo_; }
    TTabSetEdit* TabSetEdit() const { return tabSetEdit_; }
    TEditFrame* lblEdit() const { return lblEdit_; }
    QLabel* fraHFTP() const { return fraHFTP_; }
    TSyntaxMemoParser* parserHTML() const { return parserHTML_; }
    TSyntaxMemoParser* parserSQL() const { return parserSQL_; }
    // The HTML commands and the print commands on the editor.
    THtmlCommands& Html() const { return *html_; }
    TPrintCommands& Printing() const { return *print_; }
    // The menu bar's Edit menu (enabled while the editor has the focus on its page), its
    // "Highlighting" menu with one radio item per parser, the alignments of the div command, and
    // the other ways of saving (the drop-down of the save command's buttons).
    QMenu* mnuEdit() const { return mnuEdit_.get(); }
    QMenu* mniEditHighlighter() const { return mniEditHighlighter_.get(); }
    QMenu* popDiv() const { return popDiv_.get(); }
    QMenu* popSave() const { return popSave_.get(); }
    // The file dialogs' filter made of the settings' document filters ("Name|Patterns|" each,
    // then all files).
    const QString& EditFileFilter() const { return editFileFilter_; }
    // The message target of WM_IMAGE_OPEN.
    win::HWND Handle() const { return handle_; }
    // The temporary files of server documents, previews and pictures, deleted when the area goes.
    TEditorTempFiles& TempFiles() { return tempFiles_; }

    // The start-up steps the window orders.
    // The editor opens the extensions of the settings' document filters, and the file dialogs
    // offer them.
    void ApplyEditFileFilters();
    // The parser list: the seven parsers, each named by its file filter where the filter at its
    // index has its language's name.
    void FillParserList();
    // Each parser of the list reads its stored settings. Those that do not read are named to the
    // user in one message; the settings standing in for them are saved over them at the end.
    void LoadStoredParserSettings();
    // The code templates of "codetpl.tpl" in the program's folder: read (a fault goes to the log)
    // into the templates of every language, none of which brings its own, and at the end the
    // templates the user changed since (the shown language's first) written back; a failed write
    // goes to the log and is shown to the user, and leaves the file as it was.
    void LoadCodeTemplates();
    void SaveCodeTemplates();

    // Switches the area between the editor with its tabs and the hint.
    void ShowEditor(bool HasDocuments);

    // The document of tab Index (-1: the current tab); null when there is none.
    TFileObject* GetDocument(int Index) const;
    // Opens a local file, or the downloaded copy of the server file RemotePath; false when the
    // file is missing or no parser fits it. A document already open only has its tab selected.
    bool OpenDocument(const QString& FileName, const QString& RemotePath);
    // A new tab for FileName ("" makes "Untitled<n>") with the parser at ParserIndex; null when
    // that document is open already (its tab is selected instead).
    TFileObject* AddDocument(const QString& FileName, int ParserIndex, const QString& RemotePath);
    // The one save routine behind every save command and the close prompt (Index -1: the current
    // tab): asks whether to save a modified document unless NoPrompt, asks a name when AskName or
    // the document is untitled (a remote name when it is or goes ToServer), then writes it. False
    // when the user cancelled anywhere.
    bool SaveDocument(int Index, bool AskName, bool ToServer, bool NoPrompt);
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
    // Opens the cached listing FileName as a new plain-text document.
    void OpenCachedListing(const QString& FileName);
    // A file the session downloaded for editing: a picture goes to the image viewer, anything
    // else opens as the document of RemoteName.
    void OpenDownloadedFile(const QString& LocalName, const QString& RemoteName);
    // Saves the log and opens its file in a tab (a new document of its lines when it has none).
    void actViewLogFileExecute();

    // Makes the Highlighting menu's items (on first use) and checks the current document's.
    void mniEditHighlighterClick();
    // The width of tab Index of TabSetEdit.
    int TabSetEditMeasureTab(int Index);

    // Drops: the selection of a pane (the remote list when Remote, else the local list) dragged
    // onto the editor, files from another program on the editor, and files on the empty area.
    void HandlePaneDrop(bool Remote, const QString& FileName);
    void SynMemoFilesDropped(const QStringList& Files);
    void DropFileTargetEditDrop(const QStringList& Files);

private:
    // The code templates of the languages, the shown language's first.
    std::vector<TCodeTemplates*> LanguageTemplates() const;
    // Building (editor_area.cpp, editor_actions.cpp, editor_menus.cpp).
    void CreateWidgets(QWidget& Pages);
    void CreateActions();
    void BindActions();
    void BindUpdateRules();
    void CreateMenus();
    void CreateEditMenu();
    void WndProc(win::TMessage& Message);
    // The program's title, as the messages name it.
    static QString ApplicationTitle();

    // The area (editor_area.cpp).
    void UpdateEditCaption();
    void lblEditPaint(QPainter& Canvas, const QRect& Rect);
    void TabSetEditDrawTab(QPainter& Canvas, int Index, const QRect& Rect, bool Selected);
    // Applies Parser to the editor and names it in the current document (null does nothing).
    void SetDocumentParser(TCustomSyntaxMemoParser* Parser);

    // Documents (editor_documents.cpp).
    void TabSetEditChange(int NewTab);
    // Frees every document without a question.
    void FreeAllDocuments();
    // The editor's page shown, and the local file FileName opened there.
    void OpenLocalDocument(const QString& FileName);
    void WarnUnableToOpen(const QString& FileName);
    void actEditOpenExecute();
    void actEditNewExecute(bool InsertPage);

    // Saving (document_saving.cpp).
    // A new "~ED" copy in the private temporary folder with the extension of RemoteName.
    static QString NewEditorCopy(const QString& RemoteName);
    // The current document's flag mirrors the editor's.
    void SyncModified();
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
    // Saves the shown document to a local file the user names (RevealEditor: the editor shows
    // first); a save that does not happen leaves it as it was, a server document included.
    void SaveToLocalFile(bool RevealEditor);
    // The tab of Index goes with its document, without a question.
    void RemoveDocument(int Index);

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

    // The panes' files (pane_file_opening.cpp).
    // The selected file of Pane (a TFocusedKind: the remote or the local list) can be edited
    // (Images: previewed).
    bool CanEditSelection(int Pane, bool Images);
    void actFileEditExecute();
    void actFtpPreviewImageExecute();
    // Downloads the remote file Name into a new "~ED" copy, to open when it is done.
    void DownloadForEditor(const QString& Name);
    // The picture file LocalFile (of the server's RemotePath when IsRemote) in the image viewer;
    // Deferred hands it over once the running event has returned.
    void OpenImage(const QString& LocalFile, const QString& RemotePath, bool Deferred, bool IsRemote);
    void ImageOpenMessage();
    void ShowImageViewer(const QString& LocalFile, const QString& RemotePath, bool IsRemote);


    // The menus (editor_menus.cpp).
    // The Edit menu is enabled while the editor has the focus with its tabs shown on the first
    // page of the bottom area.
    void UpdateEditMenu();
    // A bookmark item of the Edit menu, whose caption ends in the bookmark's number: sets that
    // bookmark at the caret, or with Go jumps to it.
    void BookmarkClick(const QString& Caption, bool Go);
    // Sets bookmark N (0..9) at the caret, or with Go jumps to it when it is set.
    void SetEditorBookmark(int N, bool Go);
    // The active parser's options dialog with all its pages, or with the Pages of a set.
    void EditorOptions1Click();
    void EditOptionsPages(TPropEdPages Pages);

    // The find dialog on the editor, in replace mode with Replace.
    void actEditFindExecute(bool Replace);

    // Drops (editor_drops.cpp).
    void BindEditorDrops();
    // One file from another program dropped on the editor (IsHtml: the HTML parser is active).
    void HandleFileDrop(const QString& FileName, bool IsHtml);
    // A dropped file: an image is shown, an editable file opened; a folder or another type gets
    // its message.
    void DropOpen(const QString& FileName);

    QWidget& window_;
    TCommandTable& commands_;
    TSessionEngine& engine_;
    const TImageList& images_;
    const TImageList& systemImages_;
    TRemotePane& remotePane_;
    TLocalPane& localPane_;
    IStatusLine& status_;
    IEditorHost& host_;
    win::HWND handle_ = nullptr;

    // The widgets inside pnlEdit.
    TEditFrame* lblEdit_ = nullptr;
    TSyntaxMemo* synMemo_ = nullptr;
    TTabSetEdit* tabSetEdit_ = nullptr;
    QFrame* bevEdit_ = nullptr;
    QLabel* fraHFTP_ = nullptr;
    // Registered on pnlEdit only while no document is open.
    TDropFileTarget* dropFileTargetEdit_ = nullptr;
    // The tab right-clicked last, for the tab menu's close (-1: none).
    int popTabEditTag_ = -1;
    // The seven language parsers, owned by the area.
    TSyntaxMemoParser* parserHTML_ = nullptr;
    TSyntaxMemoParser* parserPlainText_ = nullptr;
    TSyntaxMemoParser* parserPascal_ = nullptr;
    TSyntaxMemoParser* parserANSIC_ = nullptr;
    TSyntaxMemoParser* parserVB_ = nullptr;
    TSyntaxMemoParser* parserJava_ = nullptr;
    TSyntaxMemoParser* parserSQL_ = nullptr;

    // New documents made in this run: the next is "Untitled" + the counter after raising it.
    int untitledCounter_ = 0;
    // The save dialog of the local save-as; its tag is the filter the user last picked (0-based).
    TAgSaveDialog* dlgSave_ = nullptr;
    int dlgSaveTag_ = 0;
    TAgOpenDialog* dlgOpen_ = nullptr;
    QString editFileFilter_;
    // The picture the viewer shows next (deferred), null when none waits.
    std::unique_ptr<TImageOpen> pendingImage_;
    // The code templates' text as loaded, to save them only when they changed.
    QByteArray savedTemplates_;
    // The session's completions run only while the area is there.
    std::shared_ptr<TEditorArea*> self_ = std::make_shared<TEditorArea*>(this);
    // The upload of a server document's copy that runs (null: none; the client runs one request
    // at a time), and whether the document closes once it has succeeded.
    struct TDocumentUpload {
        TFileObject* Document = nullptr;
        bool CloseWhenSaved = false;
    };
    TDocumentUpload upload_;
    // Closing all documents stopped at the upload's document and goes on after it.
    bool closeAllWaits_ = false;
    // Constructed before any document opens and destroyed after they are freed.
    TEditorTempFiles tempFiles_;

    // The panel and the menus go with the area (before the window's own children), the menus
    // first.
    std::unique_ptr<QWidget> pnlEdit_;
    std::unique_ptr<QMenu> popTabEdit_;
    std::unique_ptr<QMenu> popDiv_;
    std::unique_ptr<QMenu> popSave_;
    std::unique_ptr<QMenu> mniEditHighlighter_;
    std::unique_ptr<QMenu> mnuEdit_;
    // The command sets on the editor; they go before the panel that holds it.
    std::unique_ptr<THtmlCommands> html_;
    std::unique_ptr<TPrintCommands> print_;
};
