// TTarnwickFTPApp: the transfer mode (ASCII, binary or automatic) on the type button and its
// menu, and the enabling of the remove-folder command.
#include "app/commands/command_table.h"
#include "app/app_images.h"
#include "app/command_images.h"
#include "app/main_form.h"
#include "app/remote_pane/remote_list_view.h"
#include "platform/graphics/image_list.h"
#include "platform/ui/action_list.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"
#include "app/local_pane/local_pane.h"

#include <QActionGroup>
#include <QMenu>

namespace {

// By the settings' TransferMode (0 ASCII, 1 binary, 2 automatic): the button's caption word and
// picture.
const char* const ModeWords[] = {"Ascii", "Binary", "Auto"};
const int ModeImages[] = {AppImage::TypeAscii, AppImage::TypeBinary, AppImage::TypeAuto};

} // namespace

void TTarnwickFTPApp::BindTransferMode()
{
    // A click on the type button runs actToolbarTypeSetExecute, which steps through the modes
    // instead of opening the menu.
    Commands().Action(QStringLiteral("actToolbarTypeSet"))->OnExecute = [this](TAction*) { actToolbarTypeSetExecute(); };
    // The menu lists Auto, Binary and ASCII; each item's data is its mode.
    auto* group = new QActionGroup(popTypeSet);
    // Each menu entry's object name, caption and the TransferMode value it selects; their order
    // sets the menu order Auto, Binary, ASCII, which popTypeSetPopup relies on.
    const struct {
        const char* Name;
        const char* Caption;
        int Mode;
    } items[] = {{"Auto1", "&Auto Mode", 2}, {"Binary1", "&Binary Mode", 1}, {"Ascii1", "A&SCII Mode", 0}};
    for (const auto& def : items) {
        QAction* item = popTypeSet->addAction(QString::fromLatin1(def.Caption));
        item->setObjectName(QString::fromLatin1(def.Name));
        item->setData(def.Mode);
        item->setCheckable(true);
        // The group is exclusive by default in Qt, so checking one entry unchecks the other two.
        item->setActionGroup(group);
        // The item passes itself, so one handler reads the chosen mode from the item's data.
        connect(item, &QAction::triggered, this, [this, item] { Ascii1Click(item); });
    }
    // The type button can change the mode without the menu, so the check marks are set again each
    // time the menu opens.
    connect(popTypeSet, &QMenu::aboutToShow, this, [this] { popTypeSetPopup(); });
    // The remove-folder command is enabled or disabled by actFtpRmdUpdate whenever the command
    // table updates it.
    Commands().Action(QStringLiteral("actFtpRmd"))->OnUpdate = [this](TAction* Sender) { actFtpRmdUpdate(Sender); };
}

void TTarnwickFTPApp::ShowTransferMode()
{
    // The stored setting is clamped so it can index the two arrays: 5 becomes 2 (Auto) and -1
    // becomes 0 (ASCII).
    const int mode = std::clamp(AppSettings()->TransferMode, 0, 2);
    TAction* typeSet = Commands().Action(QStringLiteral("actToolbarTypeSet"));
    // For mode 1 the caption reads "Binary Mode".
    typeSet->setText(QString::fromLatin1(ModeWords[mode]) + QStringLiteral(" Mode"));
    typeSet->ImageIndex = ModeImages[mode];
    // The icon is drawn for the mode at the width of the small image list.
    typeSet->setIcon(QIcon(QPixmap::fromImage(TransferTypeImage(mode, ImageListSm->Width()))));
}

void TTarnwickFTPApp::actToolbarTypeSetExecute()
{
    TFtpAppSettings& settings = *AppSettings();
    // Each click moves to the next mode: 0 to 1, then 1 to 2; 2 and any out-of-range value go back
    // to 0.
    settings.TransferMode = settings.TransferMode >= 0 && settings.TransferMode < 2 ? settings.TransferMode + 1 : 0;
    ShowTransferMode();
}

void TTarnwickFTPApp::Ascii1Click(QAction* Item)
{
    // The item's data holds the mode set in BindTransferMode.
    AppSettings()->TransferMode = Item->data().toInt();
    Item->setChecked(true);
    ShowTransferMode();
}

void TTarnwickFTPApp::popTypeSetPopup()
{
    const QList<QAction*> items = popTypeSet->actions();
    // The menu lists modes in reverse order (Auto, Binary, ASCII), so mode 2 is item 0 and mode 0
    // (ASCII) is item 2.
    const int index = 2 - std::clamp(AppSettings()->TransferMode, 0, 2);
    // This guards against a menu with fewer than three entries.
    if (index < items.size())
        items[index]->setChecked(true);
}

void TTarnwickFTPApp::actFtpRmdUpdate(TAction* Sender)
{
    bool enabled = false;
    switch (GetFocusedPaneKind()) {
    case fkLocalList:
        // In the local list, at least one entry must be selected and the command's Tag must be 0.
        enabled = localPane_->SelCount() > 0 && Sender->Tag == 0;
        break;
    case fkRemoteList:
        // In the remote list, the command is enabled only while connected and when a selected row
        // past row 0 is a folder in the engine's listing.
        if (IsConnected())
            for (TListItem* item : lvRemote->SelectedItems()) {
                const int index = item->Index();
                // Row 0 is skipped, as the drag code also does. The bounds check keeps Row()
                // within the engine's list when the view and the list disagree.
                if (index > 0 && index < engine_->RemoteList.Count() && engine_->RemoteList.Row(index).IsFolder()) {
                    enabled = true;
                    break;
                }
            }
        break;
    default:
        break;
    }
    Sender->setEnabled(enabled);
}
