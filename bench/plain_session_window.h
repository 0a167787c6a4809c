// TPlainWindow: a main window for the session benchmarks that shows nothing; it counts the
// listings it was asked to show.
#pragma once

#include "session/session_listeners.h"
#include "session/transfer_ui.h"

// Transfers without a window: no bars, replace and remembered questions answered yes, prompts
// cancelled.
class TPlainTransferUI : public TQuietTransferUI {
public:
    int ConfirmReplace(const QString&, const QString&, const QString&, const QString&, const QString&, bool) override
    {
        return 6;
    }
    bool ConfirmRemembered(const QString&, const QString&) override { return true; }
};

// The session's listeners showing nothing; the listings are counted by the tree's following them.
class TPlainWindow : public TQuietListeners {
public:
    void SyncRemoteTree(const QString&) override { ++Listings; }

    int Listings = 0;
    TPlainTransferUI TransferUI;
    TSessionListeners Listeners{this, this, this, &TransferUI};
};
