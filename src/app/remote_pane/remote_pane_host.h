// IRemotePaneHost: what the remote pane asks of the window that holds it.
#pragma once

#include <QString>

class IRemotePaneHost {
public:
    virtual ~IRemotePaneHost() = default;

    // The client is connected and runs no request.
    virtual bool IsConnected() const = 0;
    // Gives the remote or the local list the focus and makes its pane the active one.
    virtual void FocusListPane(bool Remote) = 0;
};
