// TCommandTable: the window's actions, kept in the four action lists and found by name, with the
// handlers, update rules and short cuts the window's parts give them.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;
class TAction;
class TActionList;
class TImageList;

// One action of a part's table: its object name, its caption ("&" before the access key) and
// its picture in the small image list (-1 for none).
struct TActionDef {
    const char* Name;
    const char* Caption;
    int Image = -1;
};

// Owns no widgets: the actions and their lists are children of the window, whose short cuts
// they are. Every action is reached by its object name; a name given twice is one action.
class TCommandTable {
public:
    // Window receives the actions (their short cuts work wherever its focus is); Images gives
    // the menus their small pictures.
    TCommandTable(QWidget& Window, const TImageList& Images);

    // The action of that object name; null when there is none.
    TAction* Action(const QString& Name) const { return actions_.value(Name); }
    TAction* Action(const char* Name) const { return Action(QString::fromLatin1(Name)); }
    // A new action in the list its name belongs to (see ListOf); an existing one of that name is
    // returned as it is.
    TAction* Add(const QString& Name, const QString& Caption, int ImageIndex = -1);
    void Add(std::initializer_list<TActionDef> Defs);
    template <std::size_t N> void Add(const TActionDef (&Defs)[N])
    {
        for (const TActionDef& def : Defs)
            Add(QString::fromLatin1(def.Name), QString::fromLatin1(def.Caption), def.Image);
    }

    // Run becomes the handler of the action Name.
    void On(const char* Name, std::function<void()> Run);
    // Each action of Names is enabled exactly while Enabled says so, checked when the program is
    // idle and before a menu shows.
    void Rule(std::initializer_list<const char*> Names, std::function<bool(TAction*)> Enabled);
    void SetShortcut(const char* Name, const QKeySequence& Key);

    // Every action, in no particular order.
    QList<TAction*> Actions() const { return actions_.values(); }
    // The action whose short cut is Key; null when none has it.
    TAction* ForShortcut(const QKeySequence& Key) const;

    // Runs the action Name when its update rule leaves it enabled.
    void Execute(const QString& Name) const;
    // Runs every action's update rule now.
    void UpdateActions() const;
    // The actions' icons read the window's image list whenever they are shown: they let it go
    // before the list is freed, as the actions may be shown while the window goes.
    void ReleaseImages() const;

    // The list an action of that name belongs to: the tool bars' actions are told by their
    // names (spellings of stored layouts included); every other action is in Main.
    TActionList* ListOf(const QString& Name) const;
    TActionList& Main() const { return *main_; }
    TActionList& Toolbar() const { return *toolbar_; }
    TActionList& ToolbarMyComputer() const { return *toolbarMyComputer_; }
    TActionList& ToolbarRemote() const { return *toolbarRemote_; }

private:
    QWidget& window_;
    const TImageList& images_;
    TActionList* main_;
    TActionList* toolbar_;
    TActionList* toolbarMyComputer_;
    TActionList* toolbarRemote_;
    QHash<QString, TAction*> actions_;
};
