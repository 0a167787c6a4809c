// TScreen over the installed screen device.
#include "platform/ui/screen.h"

#include <utility>

// The device is told before cursor_ changes, so it receives both the old and the new cursor.
// Setting the current value again calls nothing.
void TScreen::SetCursor(TCursor Value)
{
    if (Value == cursor_)
        return;
    if (device_)
        device_->ShowCursor(cursor_, Value);
    cursor_ = Value;
}

QStringList TScreen::Fonts() const
{
    if (fonts_)
        return *fonts_;
    return device_ ? device_->Fonts() : QStringList();
}

QRect TScreen::WorkAreaRect() const
{
    return device_ ? device_->WorkAreaRect() : QRect();
}

// A test override wins, then the device, then 96 when there is no device.
int TScreen::PixelsPerInch() const
{
    if (pixelsPerInch_)
        return *pixelsPerInch_;
    return device_ ? device_->PixelsPerInch() : 96;
}

TScreenDevice* TScreen::SetDevice(TScreenDevice* Device)
{
    return std::exchange(device_, Device);
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}
