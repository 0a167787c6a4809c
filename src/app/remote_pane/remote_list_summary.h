// TRemoteListSummary: what the remote list tells about its rows beyond showing them: the summary
// of its selection in the status bar's panel 2, once for a burst of selection changes, and the
// hints over its rows.
#pragma once

#include <QPoint>
#include <QString>

class IStatusLine;
class TCommandTable;
class TRemoteListView;
class TSessionEngine;

// Binds the list's selection changes and hints; Commands gives the hint of the ".." row. GUI
// thread only.
class TRemoteListSummary {
public:
    TRemoteListSummary(TRemoteListView& List, TSessionEngine& Engine, IStatusLine& Status, TCommandTable& Commands);

    // The list's selection summary in the status bar's panel 2.
    void lvRemoteSelectItem();

private:
    // The selection summary once for a burst of selection changes (select all fires one per row).
    void SummariseSelectionLater();
    // The hint over the row at Pos; "" for none.
    QString lvRemoteHint(const QPoint& Pos);

    TRemoteListView& list_;
    TSessionEngine& engine_;
    IStatusLine& status_;
    TCommandTable& commands_;
    bool selectionSummaryPending_ = false;
};
