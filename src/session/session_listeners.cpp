// TSessionListeners: the quiet listeners the session has until the window's are wired.
#include "session/session_listeners.h"

#include "session/transfer_ui.h"

namespace {

class TQuietListeners : public IStatusLine, public ISessionTabs, public IRemoteListener, public ITransferUI {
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
    void SyncRemoteTree(const QString&) override {}
    void RemoteFolderCreated(const QString&) override {}
    void RemoteItemRenamed(const QString&, const QString&) override {}
    void RemoteFolderRemoved(const QString&) override {}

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
        return 2;
    }
    bool InputBox(const QString&, const QString&, QString&, bool) override { return false; }
    bool ConfirmRemembered(const QString&, const QString&) override { return false; }
    void ReportSocketError(int) override {}
};

} // namespace

TSessionListeners TSessionListeners::Quiet()
{
    static TQuietListeners quiet;
    return {&quiet, &quiet, &quiet, &quiet};
}
