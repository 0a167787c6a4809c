// TTarnwickFTPApp: the actions of the remaining commands (the hidden maintenance commands, the
// bottom window) and the window's short cuts.
#include "app/commands/command_table.h"
#include "app/main_form.h"
#include "app/maintenance_commands.h"
#include "platform/menus/action_list.h"

#include <QKeySequence>

namespace {

// One command to create: its object name, its caption and its short cut; an empty Key means the
// command gets no short cut.
struct TCommandDef {
    const char* Name;
    const char* Caption;
    QKeyCombination Key;
};

// The commands added here; the hidden maintenance commands are reached by their short cuts only.
const TCommandDef CommandDefs[] = {
    {"actViewBotWindow", "&Bottom Window", {}},
    {"actHelpReloadAppSettings", "Reload Application Settings", Qt::ALT | Qt::SHIFT | Qt::Key_Backspace},
    {"actHelpDumpEditedFiles", "Dump Edited Files", Qt::CTRL | Qt::SHIFT | Qt::Key_F11},
    {"actHelpDumpDirResultList", "Dump Folder Listings", Qt::CTRL | Qt::SHIFT | Qt::Key_F12},
    {"actHelpShowViewDirList", "View Folder Listing", Qt::CTRL | Qt::ALT | Qt::Key_D},
    {"actHelpShowTreeView", "Show or Hide Trees", Qt::CTRL | Qt::ALT | Qt::Key_T},
    {"actHelpShowMyComputer", "Show or Hide My Computer", Qt::CTRL | Qt::ALT | Qt::Key_M},
    {"actHelpShowPrintPreview", "Show or Hide Print Preview", Qt::CTRL | Qt::ALT | Qt::Key_P},
};

// The short cuts of actions made elsewhere: the window's short-cut hook routes Delete and F2.
const struct {
    const char* Name;
    Qt::Key Key;
} RoutedKeys[] = {
    {"actToolbarDelete", Qt::Key_Delete}, {"actFtpDele", Qt::Key_Delete},   {"actToolbarMyDel", Qt::Key_Delete},
    {"actToolbarRemoteDel", Qt::Key_Delete}, {"actFileDeleteBookmark", Qt::Key_Delete},
    {"actFtpRen", Qt::Key_F2},            {"actFileRenameLocal", Qt::Key_F2},
};

} // namespace

void TTarnwickFTPApp::CreateCommandActions()
{
    // An action that already exists under the name is reused with its caption unchanged, and only
    // missing names are added, so no name gets two actions.
    for (const TCommandDef& def : CommandDefs) {
        const QString name = QString::fromLatin1(def.Name);
        TAction* action = Commands().Action(name) ? Commands().Action(name) : Commands().Add(name, QString::fromLatin1(def.Caption));
        // A default-built QKeyCombination holds Qt::Key_unknown, so an entry with {}
        // (actViewBotWindow) keeps whatever short cut it already has.
        if (def.Key.key() != Qt::Key_unknown)
            action->setShortcut(QKeySequence(def.Key));
    }
    // Names with no action are skipped. Several actions get the same Delete or F2 key; for these
    // keys without modifiers, KeyShortCutRouting accepts the short-cut override and picks the
    // command itself.
    for (const auto& routed : RoutedKeys)
        if (TAction* action = Commands().Action(QString::fromLatin1(routed.Name)))
            action->setShortcut(QKeySequence(routed.Key));
    // Binding runs only after every action above exists, so each handler attaches to a created
    // name.
    BindCommandActions();
}

void TTarnwickFTPApp::BindCommandActions()
{
    TCommandTable& commands = Commands();
    const auto on = [&commands](const char* Name, std::function<void()> Run) { commands.On(Name, std::move(Run)); };
    // ShowEditWindow gets true while tabMainPanel is hidden and false while it shows, so each run
    // of the command flips the bottom window.
    on("actViewBotWindow", [this] { ShowEditWindow(tabMainPanel->isHidden()); });
    // Replaces any earlier maintenance object. It needs engine_, the bottom tabs, both panes and
    // the editor area built first, and it gets the settings reload and the tree and My Computer
    // visibility as callbacks.
    maintenance_ = std::make_unique<TMaintenanceCommands>(
        commands, *engine_, *bottomTabs_, *remotePane_, *localPane_, *editorArea_,
        TMaintenanceViews{[this] { LoadAppSettings(); }, [this](bool Visible) { ViewTrees(Visible); },
                          [this](bool Visible) { ViewMyComputer(Visible); }});
}
