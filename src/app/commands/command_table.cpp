// TCommandTable: the window's actions by name, in their lists.
#include "app/commands/command_table.h"

#include "platform/graphics/image_list.h"
#include "platform/menus/action_list.h"
#include "platform/widgets/item_image_icon.h"

#include <QWidget>

namespace {

TActionList* NewList(QWidget& Window, const char* Name)
{
    // The list is a child of Window, so the window frees it. The object name lets it be found by
    // name.
    auto* list = new TActionList(&Window);
    list->setObjectName(QLatin1String(Name));
    return list;
}

} // namespace

TCommandTable::TCommandTable(QWidget& Window, const TImageList& Images)
    : window_(Window),
      images_(Images),
      main_(NewList(Window, "ActionList")),
      toolbar_(NewList(Window, "ActionListToolbar")),
      toolbarMyComputer_(NewList(Window, "ActionListToolbarMyComputer")),
      toolbarRemote_(NewList(Window, "ActionListToolbarRemote"))
{
}

TActionList* TCommandTable::ListOf(const QString& Name) const
{
    // The longer prefixes must be tested first because they also start with "actToolbar".
    // Otherwise "actToolbarRemoteUpload" would land in toolbar_ instead of toolbarRemote_. The
    // three spellings on the next test all map to the same list.
    const auto starts = [&Name](const char* Prefix) { return Name.startsWith(QLatin1String(Prefix)); };
    if (starts("actToolbarMy"))
        return toolbarMyComputer_;
    if (starts("actToolbarRemote"))
        return toolbarRemote_;
    if (starts("actToolbar") || starts("actToolBar") || starts("actToobar"))
        return toolbar_;
    return main_;
}

TAction* TCommandTable::Add(const QString& Name, const QString& Caption, int ImageIndex)
{
    // A duplicate name returns the first action unchanged; the Caption and ImageIndex of the later
    // call are ignored.
    if (TAction* existing = Action(Name))
        return existing;
    // The action is created with its list as parent and then added to the window, so its shortcut
    // works wherever the window has focus.
    auto* action = new TAction(Caption, ListOf(Name));
    action->setObjectName(Name);
    action->ImageIndex = ImageIndex;
    // Menus show the small picture; the tool bars draw from their own lists by the index.
    if (ImageIndex >= 0)
        action->setIcon(ItemImageIcon(images_, ImageIndex));
    actions_.insert(Name, action);
    window_.addAction(action);
    return action;
}

void TCommandTable::Add(std::initializer_list<TActionDef> Defs)
{
    for (const TActionDef& def : Defs)
        Add(QString::fromLatin1(def.Name), QString::fromLatin1(def.Caption), def.Image);
}

void TCommandTable::On(const char* Name, std::function<void()> Run)
{
    // Name must name an existing action, since the lookup result is used directly. Rule and
    // SetShortcut, by contrast, skip names the table lacks.
    Action(Name)->OnExecute = [Run = std::move(Run)](TAction*) { Run(); };
}

void TCommandTable::Rule(std::initializer_list<const char*> Names, std::function<bool(TAction*)> Enabled)
{
    for (const char* name : Names)
        if (TAction* action = Action(name))
            action->OnUpdate = [Enabled](TAction* Sender) { Sender->setEnabled(Enabled(Sender)); };
}

void TCommandTable::SetShortcut(const char* Name, const QKeySequence& Key)
{
    if (TAction* action = Action(Name))
        action->setShortcut(Key);
}

TAction* TCommandTable::ForShortcut(const QKeySequence& Key) const
{
    // Actions without a shortcut are skipped, so an empty Key never matches one. If two actions
    // share Key, whichever the hash yields first is returned.
    for (TAction* action : actions_)
        if (!action->shortcut().isEmpty() && action->shortcut() == Key)
            return action;
    return nullptr;
}

void TCommandTable::Execute(const QString& Name) const
{
    if (TAction* action = Action(Name)) {
        // Running the update rule first means the enabled check below reflects the current state,
        // not one left from the last idle pass.
        action->Update();
        if (action->isEnabled())
            action->trigger();
    }
}

void TCommandTable::UpdateActions() const
{
    for (TActionList* list : {main_, toolbar_, toolbarMyComputer_, toolbarRemote_})
        list->UpdateActions();
}

void TCommandTable::ReleaseImages() const
{
    // An empty icon drops each action's link to the image list.
    for (TAction* action : actions_)
        action->setIcon(QIcon());
}
