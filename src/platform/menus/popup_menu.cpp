// TrackPopupMenu through the installed popup-menu service.
#include "platform/menus/popup_menu.h"

#include <utility>

namespace {

// Null until a service is installed; TrackPopupMenu then returns 0, as if nothing were chosen.
TPopupMenuService* InstalledPopupService = nullptr;

} // namespace

unsigned TrackPopupMenu(const TMenuModel& Menu, QPoint At, const TMenuHintHandler& OnHint)
{
    return InstalledPopupService ? InstalledPopupService->Popup(Menu, At, OnHint) : 0;
}

TPopupMenuService* SetPopupMenuService(TPopupMenuService* Service)
{
    // Hands back the previous service so a caller can put it back later.
    return std::exchange(InstalledPopupService, Service);
}
