// TRecordingWindow: the session's listeners for the session engine's tests: the status line, the
// bottom tabs and the remote pane in one, recording what they are told.
#pragma once

#include "recording_transfer_ui.h"

#include "session/session_listeners.h"

#include <QList>
#include <QStringList>
#include <vector>

class TRecordingWindow : public IStatusLine, public ISessionTabs, public IRemoteListener {
public:
    void SetStatusText(const QString& Text, int Panel) override;
    QString StatusText(int Panel) const override { return Panels[Panel].isEmpty() ? QString() : Panels[Panel].last(); }

    void LogLineAdded(const QString& Line) override { LogLines.append(Line); }
    void LogLinesRemoved(int Count) override { LogLines.remove(0, Count); }
    void AddHistoryFolder(const QString& Folder) override { History.append(Folder); }
    void ClearHistory() override { ++HistoryClears; }
    void StopSearch() override { ++SearchStops; }

    void ShowConnected(const QString& WindowCaption, const QString& FrameCaption) override
    {
        Captions << WindowCaption << FrameCaption;
    }
    void ShowOffline(const QString& SiteName) override { OfflineShown.append(SiteName); }
    void CheckServerMenuItem(int Index) override { CheckedServer = Index; }
    bool SelectSiteNode(const QString& Name) override
    {
        SelectedSites.append(Name);
        return true;
    }
    void SetRemoteFolderCombo(const QString& Folder) override { ComboFolder = Folder; }
    void ShowListingAnimation(bool Show) override { Animation.push_back(Show); }
    void ShowRetrievingListing() override { ++ListingsShown; }
    void RemoteListChanged() override { ++RemoteListChanges; }
    void ShowRemoteListSummary() override { ++SummariesShown; }
    void SyncRemoteTree(const QString& Folder) override { TreeFolder = Folder; }
    void RemoteFolderCreated(const QString& Name) override { Tree.append("created " + Name); }
    void RemoteItemRenamed(const QString& OldPath, const QString& NewPath) override
    {
        Tree.append("renamed " + OldPath + " " + NewPath);
    }
    void RemoteFolderRemoved(const QString& Path) override { Tree.append("removed " + Path); }

    // The texts each panel was given, in order, by panel number 1 to 3.
    QStringList Panels[4];
    int HistoryClears = 0;
    int SearchStops = 0;
    QStringList LogLines;
    int CheckedServer = -2;
    QStringList SelectedSites;
    QStringList OfflineShown;
    std::vector<bool> Animation;
    QStringList Captions;
    // The folders added to the history list, in order.
    QStringList History;
    QString ComboFolder;
    int ListingsShown = 0;
    int RemoteListChanges = 0;
    int SummariesShown = 0;
    QString TreeFolder;
    // What the remote folder tree was told: "created NAME", "renamed OLD NEW", "removed PATH".
    QStringList Tree;
    TRecordingTransferUI UI;
    // This window as the session's listeners.
    TSessionListeners Listeners{this, this, this, &UI};
};
