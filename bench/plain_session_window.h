// TPlainWindow: a main window for the session benchmarks that shows nothing; it counts the
// listings it was asked to show.
#pragma once

#include "session/session_listeners.h"
#include "session/transfer_ui.h"

// Transfers without a window: no bars, replace and remembered questions answered yes, prompts
// cancelled.
class TPlainTransferUI : public ITransferUI {
public:
    void HideProgress() override {}
    void ResetProgress() override {}
    void StartMultiProgress(int, bool) override {}
    void StepMultiProgress() override {}
    void SetTransferInfo(const TTransferInfo&) override {}
    void SetFileProgress(int, const QString&) override {}
    bool StopRequested() override { return false; }
    void ClearStopRequest() override {}
    bool TakeAbortRequest() override { return false; }
    int ConfirmReplace(const QString&, const QString&, const QString&, const QString&, const QString&, bool) override
    {
        return 6;
    }
    bool InputBox(const QString&, const QString&, QString&, bool) override { return false; }
    bool ConfirmRemembered(const QString&, const QString&) override { return true; }
    void ReportSocketError(int) override {}
};

// The session's listeners showing nothing; the listings are counted by the tree's following them.
class TPlainWindow : public IStatusLine, public ISessionTabs, public IRemoteListener {
public:
    void SetStatusText(const QString&, int) override {}
    QString StatusText(int) const override { return {}; }

    void LogLineAdded(const QString&) override {}
    void LogLinesRemoved(int) override {}
    void AddHistoryFolder(const QString&) override {}
    void ClearHistory() override {}
    void StopSearch() override {}

    void ShowConnected(const QString&, const QString&) override {}
    void ShowOffline(const QString&) override {}
    void CheckServerMenuItem(int) override {}
    bool SelectSiteNode(const QString&) override { return false; }
    void SetRemoteFolderCombo(const QString&) override {}
    void ShowListingAnimation(bool) override {}
    void ShowRetrievingListing() override {}
    void RemoteListChanged() override {}
    void ShowRemoteListSummary() override {}
    void SyncRemoteTree(const QString&) override { ++Listings; }
    void RemoteFolderCreated(const QString&) override {}
    void RemoteItemRenamed(const QString&, const QString&) override {}
    void RemoteFolderRemoved(const QString&) override {}

    int Listings = 0;
    TPlainTransferUI TransferUI;
    TSessionListeners Listeners{this, this, this, &TransferUI};
};
