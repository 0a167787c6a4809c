// TRecordingWindow.
#include "recording_window.h"

void TRecordingWindow::SetStatusText(const QString& Text, int Panel)
{
    // Panel 0 and any number outside 1 to 3 are dropped.
    if (Panel >= 1 && Panel <= 3)
        Panels[Panel].append(Text);
}
