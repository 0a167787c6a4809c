// TDocumentTabs.
#include "app/editor_area/document_tabs.h"

#include "app/editor_area/document_set.h"
#include "app/editor_area/editor_tab_set.h"
#include "editor/file_object.h"
#include "platform/graphics/image_list.h"
#include "platform/ui/screen.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace {

// The marks in the small image list: a modified document's, and a server document's (the
// connection's picture).
constexpr int ModifiedMark = 2;
constexpr int ServerMark = 6;
// A modified tab's text colour.
const QColor ModifiedColour(0xFF, 0x00, 0xFF);

// The name a tab shows: the remote name of a server document, else the file name.
QString TabCaption(const TFileObject& Document)
{
    const QString path = Document.IsRemote ? Document.RemotePath : Document.FileName;
    // Keeps what follows the last '/'; with no '/', lastIndexOf gives -1 and mid(0) keeps the
    // whole path. Example: "/www/site/index.html" gives "index.html", and a path ending in '/'
    // gives an empty caption.
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

// Hooks the strip's three callbacks to this object, so from here on the strip asks it for each
// tab's width, drawing and hint. Only references are stored, so the strip, set, image list and
// window must outlive this object.
TDocumentTabs::TDocumentTabs(TTabSetEdit& Tabs, const TDocumentSet& Documents, const TImageList& Images,
                             const QWidget& Window)
    : tabs_(Tabs), documents_(Documents), images_(Images), window_(Window)
{
    tabs_.OnMeasureTab = [this](int Index) { return MeasureTab(Index); };
    tabs_.OnDrawTab = [this](QPainter& Canvas, int Index, const QRect& Rect, bool Selected) {
        DrawTab(Canvas, Index, Rect, Selected);
    };
    tabs_.OnHint = [this](int Index) { return Hint(Index); };
}

TDocumentTabs::~TDocumentTabs()
{
    // Cleared so the strip never calls, through lambdas that captured this, into an object that is
    // gone.
    tabs_.OnMeasureTab = nullptr;
    tabs_.OnDrawTab = nullptr;
    tabs_.OnHint = nullptr;
}

// Width is the caption's text width plus room for the marks. Example at 96 pixels per inch with an
// image width of 16: an unmodified local tab with text 50 wide gives 50 + 6 = 56; a modified
// server tab gives 50 + 16 + 16 + 3 = 85.
int TDocumentTabs::MeasureTab(int Index) const
{
    const TFileObject* document = documents_.GetDocument(Index);
    // An index without a document measures 0, so the strip gives it no room.
    if (!document)
        return 0;
    QFont font = tabs_.font();
    // Bold for the current tab, as DrawTab draws it, because bold text is wider.
    font.setBold(Index == tabs_.TabIndex());
    int width = QFontMetrics(font).horizontalAdvance(TabCaption(*document));
    const int imageWidth = images_.Width();
    // Room for the server mark that DrawTab puts at the right edge.
    if (document->IsRemote)
        width += imageWidth;
    const bool modified = documents_.ShownModified(Index);
    width += modified ? imageWidth + 3 : 6;
    // Above 96 pixels per inch there are 9 more pixels, and a modified tab that is not current
    // gets 6 more.
    if (Screen().PixelsPerInch() > 96) {
        width += 9;
        if (modified && Index != tabs_.TabIndex())
            width += 6;
    }
    return width;
}

// Draws the modified mark at the left edge with the text after it in the modified colour, or else
// the text in the window's text colour. The server mark then goes at the right edge, and the
// caption is drawn last.
void TDocumentTabs::DrawTab(QPainter& Canvas, int Index, const QRect& Rect, bool Selected) const
{
    const TFileObject* document = documents_.GetDocument(Index);
    if (!document)
        return;
    QFont font = tabs_.font();
    font.setBold(Selected);
    Canvas.setFont(font);
    const QString text = TabCaption(*document);
    const QFontMetrics metrics(font);
    const int imageWidth = images_.Width();
    // The text box is centred vertically and raised one pixel; drawText takes a baseline, so the
    // ascent is added when drawing.
    const int textY = Rect.top() + (Rect.height() - metrics.height()) / 2 - 1;
    int textX;
    if (documents_.ShownModified(Index)) {
        Canvas.setPen(ModifiedColour);
        const QImage mark = images_.GetImage(ModifiedMark);
        Canvas.drawImage(Rect.left(), Rect.top() + (Rect.height() - mark.height()) / 2, mark);
        textX = Rect.left() + imageWidth;
    } else {
        Canvas.setPen(window_.palette().color(QPalette::WindowText));
        // Centred, then moved 2 pixels right: a rect 100 wide with text 60 wide gives left + 22.
        textX = Rect.left() + (Rect.width() - metrics.horizontalAdvance(text)) / 2 + 2;
        // The current tab and a server tab, whose right side holds the server mark, start their
        // text 4 pixels in instead.
        if (Selected || document->IsRemote)
            textX = Rect.left() + 4;
    }
    if (document->IsRemote) {
        const QImage mark = images_.GetImage(ServerMark);
        // Right-aligned in the rect; an unselected tab shifts it 2 pixels further right.
        const int x = Rect.right() - imageWidth + (Selected ? 0 : 2);
        Canvas.drawImage(x, Rect.top() + (Rect.height() - mark.height()) / 2, mark);
    }
    Canvas.drawText(QPoint(textX, textY + metrics.ascent()), text);
}

QString TDocumentTabs::Hint(int Index) const
{
    const TFileObject* document = documents_.GetDocument(Index);
    if (!document)
        return {};
    // A server document's hint reads "path on site", using the site's description; an index
    // without a document gets an empty hint.
    return document->IsRemote ? QStringLiteral("%1 on %2").arg(document->RemotePath, document->Site.Description())
                              : document->FileName;
}
