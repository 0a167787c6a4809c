// TPictureView.
#include "dialogs/html/picture_view.h"

#include <QPainter>

// The canvas draws into picture_, and each change it reports repaints the widget, so frames from
// the GIF painter show as they arrive.
TPictureView::TPictureView(QWidget* Parent) : QWidget(Parent), canvas_(&picture_)
{
    setObjectName(QStringLiteral("imgImg"));
    canvas_.OnChange = [this](TObject*) { update(); };
}

TPictureView::~TPictureView()
{
    Clear();
}

void TPictureView::ShowImage(const QImage& Image)
{
    Clear();
    picture_ = Image;
    resize(picture_.size());
    update();
}

void TPictureView::Play(std::unique_ptr<TGIFImage> Gif)
{
    Clear();
    // The picture takes the GIF's logical screen size and the background colour, so transparent
    // pixels show that colour.
    picture_ = QImage(Gif->Width(), Gif->Height(), QImage::Format_RGB32);
    picture_.fill(palette().color(backgroundRole()));
    resize(picture_.size());
    gif_ = std::move(Gif);
    // The painter draws each frame straight onto the picture, on a thread of its own.
    gif_->DrawFlags = GIFDefaultDrawOptions | gdPaintOnTarget;
    gif_->Draw(canvas_, picture_.rect());
    update();
}

void TPictureView::Clear()
{
    if (gif_) {
        // Painters are stopped before the GIF is released, so no thread keeps drawing into
        // picture_.
        gif_->StopPainters();
        gif_.reset();
    }
    picture_ = QImage();
    // At 0 x 0 the scroll area has nothing to scroll.
    resize(0, 0);
    update();
}

void TPictureView::paintEvent(QPaintEvent*)
{
    if (!picture_.isNull())
        QPainter(this).drawImage(0, 0, picture_);
}
