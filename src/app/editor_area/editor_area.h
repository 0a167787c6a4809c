// TEditorArea: the editor area of the main window: the editor with a tab per open document (local
// files, and server files edited in "~ED" copies and uploaded again when saved), the frame that
// names the current document, the hint shown while none is open, the seven language parsers, the
// editor's commands (open, save, close, undo and redo, the HTML insertions, find, printing), the
// Edit menu, the pictures handed to the image viewer, and what is dropped on the editor.
#pragma once

#include "app/editor_area/document_set.h"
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
class TDocumentTabs;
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

// The window makes it once its own actions and the bottom tabs' are made (the editor's actions
// follow theirs in the action lists), gives it the page of the bottom area its panel goes in, and
// destroys it before it saves its own settings. GUI thread only.
class TEditorArea : public TComponent, public IDocumentView {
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
    // The documents the editor shows, with their files, saving and uploads.
    TDocumentSet& Documents() const { return *documents_; }
    // The tab view of the documents.
    TDocumentTabs& DocumentTabs() const { return *documentTabs_; }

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

    // IDocumentView: the area between the editor with its tabs and the hint; the frame naming
    // the current document; the parser of the current document.
    void ShowEditor(bool HasDocuments) override;
    void UpdateEditCaption() override;
    void SetDocumentParser(TCustomSyntaxMemoParser* Parser) override;

    // Opens the cached listing FileName as a new plain-text document.
    void OpenCachedListing(const QString& FileName);
    // A file the session downloaded for editing: a picture goes to the image viewer, anything
    // else opens as the document of RemoteName.
    void OpenDownloadedFile(const QString& LocalName, const QString& RemoteName);
    // Saves the log and opens its file in a tab (a new document of its lines when it has none).
    void actViewLogFileExecute();

    // Makes the Highlighting menu's items (on first use) and checks the current document's.
    void mniEditHighlighterClick();

    // Drops: the selection of a pane (the remote list when Remote, else the local list) dragged
    // onto the editor, files from another program on the editor, and files on the empty area.
    void HandlePaneDrop(bool Remote, const QString& FileName);
    void SynMemoFilesDropped(const QStringList& Files);
    void DropFileTargetEditDrop(const QStringList& Files);

private:
    // The parsers of the languages, the shown language's first.
    std::vector<TCustomSyntaxMemoParser*> LanguageParsers() const;
    // Building (editor_area.cpp, editor_actions.cpp, editor_menus.cpp).
    void CreateWidgets(QWidget& Pages);
    void CreateActions();
    void BindActions();
    void BindUpdateRules();
    void CreateMenus();
    void CreateEditMenu();
    void WndProc(win::TMessage& Message);

    // The area (editor_area.cpp).
    void lblEditPaint(QPainter& Canvas, const QRect& Rect);

    // Documents (editor_documents.cpp).
    // The editor's page shown, and the local file FileName opened there.
    void OpenLocalDocument(const QString& FileName);
    void WarnUnableToOpen(const QString& FileName);
    void actEditOpenExecute();
    void actEditNewExecute(bool InsertPage);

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
    // Undo, Redo, Cut, Copy and Paste show the keys the editor's key map binds to them now.
    void ShowEditMenuKeys();
    // The active parser's options dialog with the Pages of a set.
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

    TAgOpenDialog* dlgOpen_ = nullptr;
    QString editFileFilter_;
    // The picture the viewer shows next (deferred), null when none waits.
    std::unique_ptr<TImageOpen> pendingImage_;
    // The code templates' text as loaded, to save them only when they changed.
    QByteArray savedTemplates_;
    // The session's completions run only while the area is there.
    std::shared_ptr<TEditorArea*> self_ = std::make_shared<TEditorArea*>(this);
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
    // The documents; they go before the editor and the tabs that show them.
    std::unique_ptr<TDocumentSet> documents_;
    std::unique_ptr<TDocumentTabs> documentTabs_;
};
