// TPictureView: the widget a picture preview shows its picture in: a still picture, or a GIF drawn
// by its own painter, animated and with its transparent pixels showing the view's background.
#pragma once

#include "imaging/gif_image.h"
#include "platform/graphics/canvas.h"

#include <QImage>
#include <QWidget>
#include <memory>

class TPictureView : public QWidget {
public:
    explicit TPictureView(QWidget* Parent = nullptr);
    // Stops the animation before the picture it draws on goes.
    ~TPictureView() override;

    // Shows Image as it is, at its size.
    void ShowImage(const QImage& Image);
    // Shows Gif at its logical screen's size over the view's background colour: a single frame at
    // once, several as an animation on a painter thread that repeats as the file's loop extension
    // says. The view keeps the image.
    void Play(std::unique_ptr<TGIFImage> Gif);
    // Shows nothing, at size 0 x 0.
    void Clear();

    // What the view shows at this moment.
    const QImage& Shown() const { return picture_; }
    // The GIF being shown, or none.
    TGIFImage* Animation() const { return gif_.get(); }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    // The picture shown; the GIF's painter draws on it through the canvas.
    QImage picture_;
    TCanvas canvas_;
    std::unique_ptr<TGIFImage> gif_;
};
