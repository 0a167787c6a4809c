// IBottomTabsHost: what the bottom tabs ask of the window that holds them.
#pragma once

#include <QString>

// The window lays out the bottom area, where the tab set shares one place with the editor's page,
// and keeps the panes and the status bar.
class IBottomTabsHost {
public:
    virtual ~IBottomTabsHost() = default;

    // The bottom area shows, with the tab set in front of the editor's page.
    virtual void ShowInfoPage() = 0;
    // The bottom area shows and the tab set is in front.
    virtual bool InfoPageShown() const = 0;
    // The client is connected and runs no request.
    virtual bool IsConnected() const = 0;
    // The remote pane is the active one.
    virtual bool RemoteActive() const = 0;
    // Gives the remote or the local list the focus and makes its pane the active one.
    virtual void FocusListPane(bool Remote) = 0;
};
