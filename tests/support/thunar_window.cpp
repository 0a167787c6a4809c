// ThunarWindow.
#include "support/thunar_window.h"

#include <gtest/gtest.h>

#include <QFileInfo>

bool ThunarWindow::Installed()
{
    return QFileInfo(QStringLiteral("/usr/bin/thunar")).isExecutable() &&
           QFileInfo(QStringLiteral("/usr/bin/dbus-run-session")).isExecutable();
}

void ThunarWindow::Open(X11Session& Session, const QString& Folder)
{
    // Kept so that the destructor can kill the window through the same session.
    session_ = &Session;
    ASSERT_TRUE(Session.Run(process_, QStringLiteral("/usr/bin/env"),
                            {QStringLiteral("NO_AT_BRIDGE=1"), QStringLiteral("/usr/bin/dbus-run-session"),
                             QStringLiteral("--"), QStringLiteral("/usr/bin/thunar"), Folder}))
        << process_.Error().toStdString();
    QString ids;
    ASSERT_TRUE(Session.Xdotool({"search", "--sync", "--onlyvisible", "--class", "Thunar"}, &ids) && !ids.isEmpty())
        << Session.Error().toStdString();
    const QString id = ids.section(QLatin1Char('\n'), 0, 0);
    ASSERT_TRUE(Session.Xdotool({"windowmove", "--sync", id, "0", "0"})) << Session.Error().toStdString();
    // Set only once every assertion has passed, so a failed Open leaves it empty and the
    // destructor kills nothing.
    window_ = id;
}

// Waits up to 10000 ms for thunar's process only when a window was open and the kill succeeded.
ThunarWindow::~ThunarWindow()
{
    // Asked to end instead, dbus-run-session would leave its bus behind.
    if (!window_.isEmpty() && session_->Xdotool({"windowkill", window_}))
        process_.WaitForEnd(10000);
}
