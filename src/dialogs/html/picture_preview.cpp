// TPicturePreview.
#include "dialogs/html/picture_preview.h"

#include "dialogs/busy_cursor.h"
#include "dialogs/html/picture_view.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/clipboard.h"
#include "platform/rtl/application.h"
#include "platform/rtl/exception.h"
#include "settings/forms/gui_routines.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

// Turns a loaded graphic into a QImage: a GIF gives its bitmap as it is, any other graphic is
// drawn onto a bitmap of its own size.
QImage GraphicImage(TGraphic& Graphic)
{
    if (auto* gif = dynamic_cast<TGIFImage*>(&Graphic)) {
        // A GIF without a bitmap gives a null image, which the preview counts as no picture.
        TBitmap* frame = gif->Bitmap();
        return frame ? frame->ToImage() : QImage();
    }
    // An empty graphic gives a null image instead of a 0 x 0 bitmap.
    if (Graphic.Empty())
        return {};
    TBitmap target;
    target.SetSize(Graphic.Width(), Graphic.Height());
    Graphic.Draw(target.Canvas(), QRect(0, 0, Graphic.Width(), Graphic.Height()));
    return target.ToImage();
}

QString PreviewErrorText(const QString& FileName)
{
    // Without an application object the title part is empty and the text begins with the blank
    // before "was".
    const QString title = Application ? Application->Title() : QString();
    return QStringLiteral("%1 was unable to display the image '%2'.").arg(title, FileName);
}

// Puts the picture view inside the scroll area and the hidden error label over its viewport; the
// copy action stays disabled until a picture shows.
TPicturePreview::TPicturePreview(QWidget* Parent) : QScrollArea(Parent)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Base);
    imgImg = new TPictureView();
    imgImg->setBackgroundRole(QPalette::Base);
    setWidget(imgImg);
    lblError = new QLabel(viewport());
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setWordWrap(true);
    lblError->setTextFormat(Qt::PlainText); // it names the file as it is
    lblError->setAlignment(Qt::AlignCenter);
    lblError->hide();

    popmniCopy = new QAction(QStringLiteral("Copy to clipboard"), this);
    popmniCopy->setObjectName(QStringLiteral("popmniCopy"));
    popmniCopy->setEnabled(false);
    connect(popmniCopy, &QAction::triggered, this, [this] { CopyToClipboard(); });
    // ActionsContextMenu turns the widget's actions into its context menu, so the copy item needs
    // no menu of its own.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(popmniCopy);

    // The WBMP reader reports failure through this callback rather than an exception; LoadFile
    // clears the flag before each read.
    wbmp_.OnError = [this](TObject*, int) { wbmpFailed_ = true; };
    // Clear touches imgImg, lblError and popmniCopy, so it can only run once all three exist.
    Clear();
}

TPicturePreview::~TPicturePreview() = default;

bool TPicturePreview::LoadFile(const QString& FileName, const QString& DisplayName)
{
    const TBusyCursor busy;
    // Clearing first means a failed load never leaves the previous picture or error showing.
    Clear();
    // WBMP is chosen by the file's extension alone, in any letter case.
    if (QFileInfo(FileName).suffix().compare(QLatin1String("wbmp"), Qt::CaseInsensitive) == 0) {
        wbmpFailed_ = false;
        wbmp_.LoadFromFile(FileName);
        if (wbmpFailed_)
            ShowError(DisplayName);
        else if (!wbmp_.GetEmpty())
            Show(wbmp_.Bitmap().ToImage());
        // A WBMP read without error that is still empty shows neither picture nor error, and the
        // result is false.
        return HasPicture();
    }
    try {
        TPicture picture;
        picture.LoadFromFile(FileName);
        std::unique_ptr<TGIFImage> gif;
        // Only a GIF with content is copied for animation; the copy is needed because the local
        // picture is destroyed when the try block ends.
        if (dynamic_cast<TGIFImage*>(picture.Graphic()) && !picture.Graphic()->Empty()) {
            gif = std::make_unique<TGIFImage>();
            gif->Assign(picture.Graphic());
        }
        Show(GraphicImage(*picture.Graphic()), std::move(gif));
    } catch (const Exception&) {
        ShowError(DisplayName);
    }
    return HasPicture();
}

void TPicturePreview::Clear()
{
    image_ = QImage();
    imgImg->Clear();
    lblError->hide();
    popmniCopy->setEnabled(false);
}

void TPicturePreview::Show(const QImage& Image, std::unique_ptr<TGIFImage> Gif)
{
    // image_ is set first so that HasPicture below sees the new picture; the GIF plays only when
    // its first frame could be drawn.
    image_ = Image;
    if (Gif && !image_.isNull())
        imgImg->Play(std::move(Gif));
    else
        imgImg->ShowImage(image_);
    popmniCopy->setEnabled(HasPicture());
    Center();
}

void TPicturePreview::ShowError(const QString& DisplayName)
{
    lblError->setText(PreviewErrorText(DisplayName));
    // The label covers the viewport less an 8-pixel margin; resizeEvent keeps it that way.
    lblError->setGeometry(viewport()->rect().adjusted(8, 8, -8, -8));
    lblError->show();
}

void TPicturePreview::CopyToClipboard()
{
    if (!HasPicture())
        return;
    // Copies through a bitmap, so the clipboard gets the still image, for a GIF its first frame.
    TBitmap bitmap;
    bitmap.AssignImage(image_);
    Clipboard().Assign(&bitmap);
}

void TPicturePreview::Center()
{
    CenterImageInForm(this, imgImg);
}

void TPicturePreview::resizeEvent(QResizeEvent* Event)
{
    QScrollArea::resizeEvent(Event);
    lblError->setGeometry(viewport()->rect().adjusted(8, 8, -8, -8));
    if (HasPicture())
        Center();
}
