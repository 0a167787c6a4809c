// TTransferModeButton: the type button's caption and picture, its step to the next mode, and the
// menu of the modes.
#include "app/remote_pane/transfer_mode_button.h"

#include "app/app_images.h"
#include "app/command_images.h"
#include "app/commands/command_table.h"
#include "app/layout_helpers.h"
#include "platform/graphics/image_list.h"
#include "platform/menus/action_list.h"
#include "settings/app_settings.h"

#include <QActionGroup>
#include <algorithm>
#include <QMenu>
#include <QPixmap>

namespace {

// By the settings' TransferMode (0 ASCII, 1 binary, 2 automatic): the button's caption word and
// picture.
const char* const ModeWords[] = {"Ascii", "Binary", "Auto"};
// Indexed like ModeWords, by the clamped mode 0–2.
const int ModeImages[] = {AppImage::TypeAscii, AppImage::TypeBinary, AppImage::TypeAuto};

} // namespace

// The menu items are added in the order Auto, Binary, ASCII, so an item's position is 2 minus its
// mode; popTypeSetPopup depends on that order.
TTransferModeButton::TTransferModeButton(TCommandTable& Commands, const TImageList& AppImages, QWidget& MenuOwner)
    : commands_(Commands), appImages_(AppImages), popTypeSet_(Named(new QMenu(&MenuOwner), QStringLiteral("popTypeSet")))
{
    TAction* typeSet = commands_.Action("actToolbarTypeSet");
    // Clicking the button itself steps to the next mode; choosing a mode from the menu goes
    // through Ascii1Click instead.
    typeSet->OnExecute = [this](TAction*) { actToolbarTypeSetExecute(); };
    // The button drops the menu down.
    typeSet->HelpContext = popTypeSet_;
    // The menu lists Auto, Binary and ASCII; each item's data is its mode.
    auto* group = new QActionGroup(popTypeSet_);
    const struct {
        const char* Name;
        const char* Caption;
        int Mode;
    } items[] = {{"Auto1", "&Auto Mode", 2}, {"Binary1", "&Binary Mode", 1}, {"Ascii1", "A&SCII Mode", 0}};
    for (const auto& def : items) {
        QAction* item = popTypeSet_->addAction(QString::fromLatin1(def.Caption));
        item->setObjectName(QString::fromLatin1(def.Name));
        // The item's data holds its mode, which Ascii1Click reads back.
        item->setData(def.Mode);
        item->setCheckable(true);
        item->setActionGroup(group);
        QObject::connect(item, &QAction::triggered, item, [this, item] { Ascii1Click(item); });
    }
    // Before each showing, the check mark is resynced with the settings, because stepping the mode
    // from the button does not touch the menu.
    QObject::connect(popTypeSet_, &QMenu::aboutToShow, popTypeSet_, [this] { popTypeSetPopup(); });
}

void TTransferModeButton::ShowTransferMode()
{
    // The clamp keeps an out-of-range settings value from indexing past the three-entry tables; a
    // stored 5, for example, shows Auto.
    const int mode = std::clamp(AppSettings()->TransferMode, 0, 2);
    TAction* typeSet = commands_.Action("actToolbarTypeSet");
    typeSet->setText(QString::fromLatin1(ModeWords[mode]) + QStringLiteral(" Mode"));
    typeSet->ImageIndex = ModeImages[mode];
    typeSet->setIcon(QIcon(QPixmap::fromImage(TransferTypeImage(mode, appImages_.Width()))));
}

void TTransferModeButton::actToolbarTypeSetExecute()
{
    TFtpAppSettings& settings = *AppSettings();
    // The mode steps 0 → 1 → 2 → 0. Any value outside 0–1, including 2 and negative values,
    // becomes 0.
    settings.TransferMode = settings.TransferMode >= 0 && settings.TransferMode < 2 ? settings.TransferMode + 1 : 0;
    ShowTransferMode();
}

void TTransferModeButton::Ascii1Click(QAction* Item)
{
    // All three items share this handler; the mode comes from the clicked item's data.
    AppSettings()->TransferMode = Item->data().toInt();
    Item->setChecked(true);
    ShowTransferMode();
}

void TTransferModeButton::popTypeSetPopup()
{
    const QList<QAction*> items = popTypeSet_->actions();
    // Mode 0 (ASCII), for example, gives index 2, the third item. The size check guards a menu
    // with fewer actions.
    const int index = 2 - std::clamp(AppSettings()->TransferMode, 0, 2);
    if (index < items.size())
        items[index]->setChecked(true);
}
