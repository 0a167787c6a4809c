// TMaintenanceCommands: the hidden maintenance commands, reached by their short cuts only: reload
// the settings, dump the edited files or the cached folder listings into the log, view the cached
// listing of the current folder, and show or hide the trees, My Computer and Print Preview options.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TBottomTabs;
class TCommandTable;
class TEditorArea;
class TLocalPane;
class TRemotePane;
class TSessionEngine;

// The window's own steps a command takes: its settings applied again, and the trees and My
// Computer shown or hidden.
struct TMaintenanceViews {
    std::function<void()> LoadWindowSettings;
    std::function<void(bool Visible)> ViewTrees;
    std::function<void(bool Visible)> ViewMyComputer;
};

// Binds the commands' handlers in Commands, whose actions exist. GUI thread only.
class TMaintenanceCommands {
public:
    TMaintenanceCommands(TCommandTable& Commands, TSessionEngine& Engine, TBottomTabs& BottomTabs,
                         TRemotePane& RemotePane, TLocalPane& LocalPane, TEditorArea& EditorArea, TMaintenanceViews Views);

private:
    void actHelpReloadAppSettingsExecute();
    void actHelpDumpEditedFilesExecute();
    void actHelpDumpDirResultListExecute();
    void actHelpShowViewDirListExecute();
    void actHelpShowTreeViewExecute();
    void actHelpShowMyComputerExecute();
    void actHelpShowPrintPreviewExecute();
    // Asks before ListName is dumped; then the log shows First and Lines instead of its lines.
    void DumpIntoLog(const QString& ListName, const QString& First, const QStringList& Lines);

    TCommandTable& commands_;
    TSessionEngine& engine_;
    TBottomTabs& bottomTabs_;
    TRemotePane& remotePane_;
    TLocalPane& localPane_;
    TEditorArea& editorArea_;
    TMaintenanceViews views_;
};
