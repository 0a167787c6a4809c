// TQtScreen: the screen device of TScreen as Qt's application shows and knows it.
#pragma once

#include "platform/ui/screen.h"

class TQtScreen : public TScreenDevice {
public:
    // The cursor is Qt's override cursor: set for the first cursor other than crDefault, changed
    // for the next ones and restored for crDefault.
    void ShowCursor(TCursor Previous, TCursor Cursor) override;
    QStringList Fonts() const override;
    QRect WorkAreaRect() const override;
    int PixelsPerInch() const override;
};
