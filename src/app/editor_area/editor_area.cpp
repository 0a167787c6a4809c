// TEditorArea: the area itself: the editor, its tab strip and frame, the hint shown without a
// document, the drawing of the tabs, the parsers, and the area's life.
#include "app/editor_area/editor_area.h"

#include "app/commands/command_table.h"
#include "app/editor_area/document_tabs.h"
#include "app/editor_area/edit_frame.h"
#include "app/editor_area/editor_host.h"
#include "app/editor_area/editor_tab_set.h"
#include "app/editor_area/html_commands.h"
#include "app/editor_area/image_open.h"
#include "app/editor_area/print_commands.h"
#include "app/status_bar_main.h"
#include "dialogs/ag_file_dialogs.h"
#include "dragdrop/drop_file_target.h"
#include "editor/file_object.h"
#include "editor/language/sm_settings.h"
#include "editor/parser_repository.h"
#include "editor/preview_printer.h"
#include "editor/syntax_memo.h"
#include "ftp/client/ftp_client2.h"
#include "highlighter/language_parsers.h"
#include "highlighter/syntax_memo_parser.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/application.h"
#include "platform/rtl/string_list.h"
#include "platform/menus/action_list.h"
#include "platform/ui/screen.h"
#include "routines/path_routines.h"
#include "session/session_engine.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The pictures of the kinds of document the frame shows in the small image list (no document,
// local, server).
constexpr int NoDocumentImage = 12;
constexpr int LocalDocumentImage = 44;
constexpr int ServerDocumentImage = 6;


} // namespace

TEditorArea::TEditorArea(QWidget& Window, QWidget& Pages, TCommandTable& Commands, TSessionEngine& Engine,
                         const TImageList& Images, const TImageList& SystemImages, TRemotePane& RemotePane,
                         TLocalPane& LocalPane, IStatusLine& Status, IEditorHost& Host)
    : window_(Window), commands_(Commands), engine_(Engine), images_(Images), systemImages_(SystemImages),
      remotePane_(RemotePane), localPane_(LocalPane), status_(Status), host_(Host)
{
    // The message window sends posted messages such as WM_IMAGE_OPEN to WndProc; the destructor
    // frees it last.
    handle_ = win::AllocateHWnd([this](win::TMessage& Message) { WndProc(Message); });
    // The widgets come first, because the document set and the tab view keep references to the
    // editor and the tab strip, and the actions and menus then bind to the documents.
    CreateWidgets(Pages);
    documents_ = std::make_unique<TDocumentSet>(*synMemo_, *tabSetEdit_, engine_, status_, host_, *this);
    documentTabs_ = std::make_unique<TDocumentTabs>(*tabSetEdit_, *documents_, images_, window_);
    CreateActions();
    CreateMenus();
}

TEditorArea::~TEditorArea()
{
    // The documents are freed before the parsers' settings are saved and the parser list is
    // cleared.
    documents_->FreeAllDocuments();
    SaveParserSettings(*ParserList());
    ParserList()->Clear();
    // The drop target is unregistered before DestroyComponents destroys it with the other
    // components.
    dropFileTargetEdit_->Unregister();
    // The parsers, the preview's printer, the drop target and the dialogs go before the widgets.
    DestroyComponents();
    win::DeallocateHWnd(handle_);
}

void TEditorArea::CreateWidgets(QWidget& Pages)
{
    pnlEdit_ = std::make_unique<QWidget>(&Pages);
    pnlEdit_->setObjectName(QStringLiteral("pnlEdit"));
    QWidget* panel = pnlEdit_.get();
    // The layout from top to bottom is frame, editor (stretching), tab strip, bevel and hint
    // (stretching). ShowEditor keeps only one of the editor and the hint visible.
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel->setAutoFillBackground(true);
    lblEdit_ = new TEditFrame(panel);
    lblEdit_->OnPaint = [this](QPainter& Canvas, const QRect& Rect) { lblEditPaint(Canvas, Rect); };
    synMemo_ = new TSyntaxMemo(panel);
    synMemo_->setObjectName(QStringLiteral("SynMemo"));
    synMemo_->Name = synMemo_->objectName();
    tabSetEdit_ = new TTabSetEdit(panel);
    tabSetEdit_->setObjectName(QStringLiteral("TabSetEdit"));
    // OnChange reaches the document set before the switch, and OnChanged renames the frame after
    // it.
    tabSetEdit_->OnChange = [this](int NewTab) { documents_->TabChanging(NewTab); };
    tabSetEdit_->OnChanged = [this] { UpdateEditCaption(); };
    bevEdit_ = new QFrame(panel);
    bevEdit_->setObjectName(QStringLiteral("bevEdit"));
    bevEdit_->setFrameShape(QFrame::HLine);
    bevEdit_->setFrameShadow(QFrame::Sunken);
    fraHFTP_ = new QLabel(panel);
    fraHFTP_->setObjectName(QStringLiteral("fraHFTP"));
    fraHFTP_->setAlignment(Qt::AlignCenter);
    QPalette hint = fraHFTP_->palette();
    hint.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    fraHFTP_->setPalette(hint);
    layout->addWidget(lblEdit_);
    layout->addWidget(synMemo_, 1);
    layout->addWidget(tabSetEdit_);
    layout->addWidget(bevEdit_);
    layout->addWidget(fraHFTP_, 1);

    // The returned parsers fill the named members in the array's order; a member with no parser
    // left for it stays null.
    const std::vector<TSyntaxMemoParser*> parsers = CreateLanguageParsers(this);
    TSyntaxMemoParser** named[] = {&parserHTML_, &parserPlainText_, &parserPascal_, &parserANSIC_,
                                   &parserVB_,   &parserJava_,      &parserSQL_};
    for (std::size_t i = 0; i < parsers.size(); ++i)
        *named[i] = parsers[i];

    dropFileTargetEdit_ = new TDropFileTarget(this);
    // Drops on the empty area accept copy only.
    dropFileTargetEdit_->Dragtypes = DragTypeBit(dtCopy);

    // Its filters are the settings' document filters (ApplyEditFileFilters).
    dlgOpen_ = new TAgOpenDialog(this);
}

void TEditorArea::WndProc(win::TMessage& Message)
{
    // Only WM_IMAGE_OPEN is handled; every other message is ignored.
    if (Message.Msg == WM_IMAGE_OPEN)
        ImageOpenMessage();
}

void TEditorArea::SetDocumentParser(TCustomSyntaxMemoParser* Parser)
{
    // A null parser leaves the editor and the document unchanged.
    if (!Parser)
        return;
    // The parser goes into slot 1 and becomes active, and its name is recorded on the current
    // document.
    synMemo_->SetParser(1, Parser);
    synMemo_->SetActiveParser(1);
    if (TFileObject* document = documents_->GetDocument(-1))
        document->ParserName = Parser->Settings().Name;
}

void TEditorArea::ShowEditor(bool HasDocuments)
{
    // The hint's text is set only the first time.
    if (fraHFTP_->text().isEmpty())
        fraHFTP_->setText(QStringLiteral("You can edit Web Pages and Preview\r\nImages by dragging them here."));
    QWidget* panel = pnlEdit_.get();
    QPalette colours = panel->palette();
    // With documents, the editor and tabs show on the button colour and the panel's drop target is
    // removed. Without documents, the editor is cleared and hidden, goes back to the web parser,
    // and the black panel shows the hint and takes drops.
    if (HasDocuments) {
        synMemo_->show();
        tabSetEdit_->show();
        colours.setColor(QPalette::Window, window_.palette().color(QPalette::Button));
        fraHFTP_->hide();
        bevEdit_->hide();
        dropFileTargetEdit_->Unregister(panel);
    } else {
        synMemo_->Clear();
        synMemo_->hide();
        SetDocumentParser(WebParser());
        tabSetEdit_->hide();
        colours.setColor(QPalette::Window, Qt::black);
        bevEdit_->show();
        fraHFTP_->raise();
        fraHFTP_->show();
        dropFileTargetEdit_->Register(panel);
    }
    panel->setPalette(colours);
    // Only actions marked with the "EditorAction" property follow HasDocuments.
    for (TAction* action : commands_.Actions())
        if (action->property("EditorAction").toBool())
            action->setEnabled(HasDocuments);
    UpdateEditCaption();
}

void TEditorArea::UpdateEditCaption()
{
    const TFileObject* document = documents_->GetDocument(-1);
    // The encoding panel shows the editor's encoding, and is empty while no document is open.
    status_.SetStatusText(document ? EncodingName(synMemo_->TextEncoding()) : QString(), TStatusBarMain::EncodingPanel);
    if (!document) {
        lblEdit_->SetCaption(QStringLiteral("Click the New button to create a new document"));
    } else {
        QString path = document->IsRemote ? document->RemotePath : document->FileName;
        if (synMemo_->Tag != 3) {
            // The length limit is the frame's width divided by the width of 'W', plus 10. A frame
            // 400 wide with 'W' 10 wide gives 50 characters. The max(1, ...) keeps the divisor
            // from being zero.
            const int maximum = lblEdit_->width() / std::max(1, lblEdit_->fontMetrics().horizontalAdvance('W')) + 10;
            if (document->IsRemote)
                ShortenRemotePath(path, maximum);
            else
                ShortenPath(path, maximum);
            QString kind = QStringLiteral("Local File");
            if (document->IsRemote)
                kind = document->Site.Name.isEmpty() ? QStringLiteral("Remote File")
                                                     : QStringLiteral("Remote File on ") + document->Site.Name;
            lblEdit_->SetCaption(QStringLiteral("%1 - %2").arg(kind, path));
        } else {
            lblEdit_->SetCaption(document->Untitled ? path : QStringLiteral("Click the New button to create a new document"));
        }
    }
    tabSetEdit_->Refresh();
}

void TEditorArea::lblEditPaint(QPainter& Canvas, const QRect& Rect)
{
    const TFileObject* document = documents_->GetDocument(-1);
    int image = NoDocumentImage;
    // A document gets the server or local picture; no document, or an editor Tag of 3, gets the
    // no-document picture.
    if (document && synMemo_->Tag != 3)
        image = document->IsRemote ? ServerDocumentImage : LocalDocumentImage;
    const QImage picture = images_.GetImage(image);
    // Drawn 2 pixels from the left and centred vertically, inside the 22 pixels TEditFrame leaves
    // before the caption.
    Canvas.drawImage(2, Rect.top() + (Rect.height() - picture.height()) / 2, picture);
}

