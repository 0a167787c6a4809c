// ThunarWindow: thunar, another desktop's file manager, showing a folder on the tests' private X
// server, for the drag-and-drop tests with another program.
#pragma once

#include "support/server_process.h"
#include "support/x11_session.h"

#include <QString>

class ThunarWindow {
public:
    ThunarWindow() = default;
    // Kills the window; thunar ends with it, and its bus session with thunar.
    ~ThunarWindow();
    ThunarWindow(const ThunarWindow&) = delete;
    ThunarWindow& operator=(const ThunarWindow&) = delete;

    // Whether thunar and dbus-run-session are installed (scripts/setup installs them).
    static bool Installed();
    // Opens Folder in a window placed at the screen's top left. Thunar runs in a bus session of
    // its own, without the accessibility bridge (whose bus would outlive it), and the session
    // ends when thunar does.
    void Open(X11Session& Session, const QString& Folder);
    // Its window's id (empty until it is open).
    QString Window() const { return window_; }

private:
    X11Session* session_ = nullptr;
    ServerProcess process_;
    QString window_;
};
