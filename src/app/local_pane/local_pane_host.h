// ILocalPaneHost: what the local pane asks of the window that holds it.
#pragma once

#include "platform/messages/messages.h"

#include <QString>

class ILocalPaneHost {
public:
    virtual ~ILocalPaneHost() = default;

    // Gives the remote or the local list the focus and makes its pane the active one.
    virtual void FocusListPane(bool Remote) = 0;
    // The window's handle, which programs started for the pane are told of.
    virtual win::HWND Handle() = 0;
};
