// Rebuilding, loading and saving tool bar layouts.
#include "app/toolbars/toolbar_layout.h"

#include "app/toolbars/tool_bar.h"
#include "platform/registry/reg_ini_file.h"
#include "platform/rtl/string_list.h"
#include "platform/menus/action_list.h"
#include "platform/ui/screen.h"
#include "routines/registry_helpers.h"

#include <QMenu>
#include <QRegularExpression>
#include <algorithm>
#include <map>

// Each key is the main form's key plus a path ending in a backslash; ToolbarKey chooses among the
// three tool bar keys.
const QString ToolbarsRegKey = MainFormRegKey + QStringLiteral("Toolbars\\");
const QString MainToolbarKey = ToolbarsRegKey + QStringLiteral("Main\\");
const QString MyComputerToolbarKey = ToolbarsRegKey + QStringLiteral("My Computer\\");
const QString RemoteToolbarKey = ToolbarsRegKey + QStringLiteral("Remote\\");
const QString CustomFormKey = ToolbarsRegKey + QStringLiteral("Custom Form\\");

// Defaults are action object names. ActionsNamed skips any name with no matching action, so such a
// button is simply left out.
const QStringList DefaultMainToolbar = {
    QStringLiteral("actToolbarConnect"),   QStringLiteral("actToolbarDisconnect"), QStringLiteral("actToolbarSeparator"),
    QStringLiteral("actToolbarEditWin"),   QStringLiteral("actToolbarSeparator"),  QStringLiteral("actToolbarUpload"),
    QStringLiteral("actToolbarDownload"),  QStringLiteral("actToolbarSeparator"),  QStringLiteral("actToolBarEdit"),
    QStringLiteral("actToolbarSaveWeb"),   QStringLiteral("actToolbarSeparator"),  QStringLiteral("actToobarMakeZip"),
    QStringLiteral("actToolbarSearch"),    QStringLiteral("actToolbarBookmarks"),  QStringLiteral("actToolbarSeparator"),
    QStringLiteral("actToolbarTypeSet"),   QStringLiteral("actToolbarSeparator"),
};
const QStringList DefaultMyComputerToolbar = {
    QStringLiteral("actToolbarMyMkd"),   QStringLiteral("actToolbarMyCDup"),       QStringLiteral("actToolbarMyAddBk"),
    QStringLiteral("actToolbarMyDel"),   QStringLiteral("actToolbarMyProperties"), QStringLiteral("actToolbarMySeparator"),
};
const QStringList DefaultRemoteToolbar = {
    QStringLiteral("actToolbarRemoteMkd"), QStringLiteral("actToolbarRemoteCDup"),
    QStringLiteral("actToolbarRemoteAddBk"), QStringLiteral("actToolbarRemoteDel"),
    QStringLiteral("actToolbarRemoteProperties"), QStringLiteral("actToolbarRemoteSeparator"),
};

namespace {

bool IsSeparator(const TAction* Action)
{
    return Action && Action->Tag == SeparatorActionTag;
}

// The hourglass and a frozen window while a tool bar is rebuilt.
class TRebuildScope {
public:
    // Updates are frozen on the parent, or on the bar itself when it has no parent. The destructor
    // undoes this, so the early return in BuildButtons still restores painting and the cursor.
    explicit TRebuildScope(TToolBar& ToolBar) : frozen_(ToolBar.parentWidget() ? ToolBar.parentWidget() : &ToolBar)
    {
        Screen().SetCursor(crHourGlass);
        frozen_->setUpdatesEnabled(false);
    }
    ~TRebuildScope()
    {
        frozen_->setUpdatesEnabled(true);
        Screen().SetCursor(crDefault);
    }

private:
    QWidget* frozen_;
};

void AddActionButton(TToolBar& ToolBar, TAction* Action)
{
    TToolButton* button = ToolBar.AddButton();
    button->SetAction(Action);
    // An action whose HelpContext holds a QMenu becomes a drop-down button with that menu.
    if (auto* menu = qobject_cast<QMenu*>(Action->HelpContext)) {
        button->SetDropdownMenu(menu);
        button->SetStyle(tbsDropDown);
    }
    // The separator check runs last, so a separator action always gets the separator style.
    ApplySeparatorStyle(*button);
}

void BuildButtons(TToolBar& ToolBar, const QList<TAction*>& Actions)
{
    TRebuildScope scope(ToolBar);
    // Old buttons go first; their drop-down menus survive on their actions.
    ToolBar.DestroyButtons();
    for (TAction* action : Actions)
        AddActionButton(ToolBar, action);
    if (Actions.isEmpty())
        return;
    // The bar always ends in a hidden separator button. If the list already ends with a separator,
    // that button is hidden; otherwise the action list's first separator is appended and hidden.
    // So [Connect, Separator] gives two buttons, the second hidden, and [Connect] gives Connect
    // plus a hidden separator.
    if (IsSeparator(Actions.last())) {
        ToolBar.Buttons().back()->SetShown(false);
    } else if (TAction* separator = ToolBar.ActionList ? FindSeparatorAction(*ToolBar.ActionList) : nullptr) {
        AddActionButton(ToolBar, separator);
        ToolBar.Buttons().back()->SetShown(false);
    }
}

const QString ButtonsSection = QStringLiteral("Buttons");

} // namespace

QString ToolbarKey(int Tag)
{
    // A negative Tag selects the main bar, 0 selects My Computer, and any positive Tag selects
    // Remote.
    return Tag < 0 ? MainToolbarKey : Tag == 0 ? MyComputerToolbarKey : RemoteToolbarKey;
}

const QStringList& DefaultToolbarNames(int Tag)
{
    return Tag < 0 ? DefaultMainToolbar : Tag == 0 ? DefaultMyComputerToolbar : DefaultRemoteToolbar;
}

QList<TAction*> ActionsNamed(const TActionList& List, const QStringList& Names)
{
    QList<TAction*> actions;
    for (const QString& name : Names) {
        // Each name takes the first action with that object name. Repeated names, such as the
        // separator, add the same action again.
        const auto found = std::find_if(List.Actions().begin(), List.Actions().end(),
                                        [&](const TAction* Action) { return Action->objectName() == name; });
        if (found != List.Actions().end())
            actions.append(*found);
    }
    return actions;
}

TAction* FindSeparatorAction(const TActionList& List)
{
    for (TAction* action : List.Actions())
        if (IsSeparator(action))
            return action;
    return nullptr;
}

bool ApplySeparatorStyle(TToolButton& Button)
{
    if (!IsSeparator(Button.Action()))
        return false;
    Button.SetStyle(tbsSeparator);
    return true;
}

void SetToolBarButtons(TToolBar& ToolBar, const QList<TAction*>& Actions)
{
    BuildButtons(ToolBar, Actions);
}

void RestoreToolBarButtons(TToolBar& ToolBar, const QList<TAction*>& Actions)
{
    BuildButtons(ToolBar, Actions);
}

void LoadToolBarLayout(TToolBar& ToolBar, const TActionList& List, const QString& Key)
{
    Screen().SetCursor(crHourGlass);
    TRegIniFile ini(Key);
    // Each read falls back to the bar's current value, so a missing value keeps the current
    // setting.
    ToolBar.SetFlat(ini.ReadBool({}, QStringLiteral("Flat"), ToolBar.Flat()));
    ToolBar.SetShowCaptions(ini.ReadBool({}, QStringLiteral("ShowCaptions"), ToolBar.ShowCaptions()));
    ToolBar.SetShowHint(ini.ReadBool({}, QStringLiteral("ShowHint"), ToolBar.ShowHint()));
    ToolBar.SetToolbarVisible(ini.ReadBool({}, QStringLiteral("Visible"), ToolBar.ToolbarVisible()));

    // The registry may list the values in any order: the number in each name gives the place.
    TStringList names;
    ini.ReadSection(ButtonsSection, names);
    // Value names like But0 or but12 match in any case. The map orders them by number, so But2
    // comes before But10, which string order would not give. For But1 and But01, emplace keeps
    // only the first one read.
    static const QRegularExpression butName(QStringLiteral("^But(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    std::map<qint64, QString> byNumber;
    for (int i = 0; i < names.Count(); ++i) {
        const QRegularExpressionMatch match = butName.match(names.Strings(i));
        bool number = false;
        // Names that do not match, or whose number does not convert, are skipped.
        const qint64 place = match.hasMatch() ? match.captured(1).toLongLong(&number) : 0;
        if (number)
            byNumber.emplace(place, ini.ReadString(ButtonsSection, names.Strings(i), {}));
    }
    // With no usable entries the existing buttons stay; LoadToolBarOrDefaults then falls back to
    // the defaults if the bar is empty.
    if (!byNumber.empty()) {
        QStringList actionNames;
        for (const auto& entry : byNumber)
            actionNames.append(entry.second);
        BuildButtons(ToolBar, ActionsNamed(List, actionNames));
    }
    Screen().SetCursor(crDefault);
}

void SaveToolBarLayout(const TToolBar& ToolBar, const QString& Key)
{
    TRegIniFile ini(Key);
    ini.WriteBool({}, QStringLiteral("Flat"), ToolBar.Flat());
    ini.WriteBool({}, QStringLiteral("ShowCaptions"), ToolBar.ShowCaptions());
    ini.WriteBool({}, QStringLiteral("ShowHint"), ToolBar.ShowHint());
    ini.WriteBool({}, QStringLiteral("Visible"), ToolBar.ToolbarVisible());
    // The section is erased first so a shorter layout leaves no stale entries. Places run from 0
    // without gaps over buttons that have actions, including the hidden trailing separator.
    ini.EraseSection(ButtonsSection);
    int place = 0;
    for (const TToolButton* button : ToolBar.Buttons())
        if (button->Action())
            ini.WriteString(ButtonsSection, QStringLiteral("But%1").arg(place++), button->Action()->objectName());
}

void ApplyButtonSize(TToolBar& ToolBar)
{
    // Showing captions sets the caption height on every bar. Otherwise the main bar (negative Tag)
    // gets only a height, and the panes get both a height and a width.
    if (ToolBar.ShowCaptions()) {
        ToolBar.SetButtonHeight(CaptionButtonHeight);
    } else if (ToolBar.Tag < 0) {
        ToolBar.SetButtonHeight(MainButtonHeight);
    } else {
        ToolBar.SetButtonHeight(PaneButtonHeight);
        ToolBar.SetButtonWidth(PaneButtonWidth);
    }
}

void LoadToolBarOrDefaults(TToolBar& ToolBar)
{
    if (!ToolBar.ActionList)
        return;
    LoadToolBarLayout(ToolBar, *ToolBar.ActionList, ToolbarKey(ToolBar.Tag));
    // Defaults apply only when loading left the bar with no buttons.
    if (ToolBar.Buttons().empty())
        SetToolBarButtons(ToolBar, ActionsNamed(*ToolBar.ActionList, DefaultToolbarNames(ToolBar.Tag)));
    // Sizes are set last because the setters reapply the look only to buttons that already exist.
    ApplyButtonSize(ToolBar);
}
