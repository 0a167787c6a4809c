// TRemoteListSummary: the remote list's selection summary in the status bar and the hints over
// its rows.
#include "app/remote_pane/remote_list_summary.h"

#include "app/commands/command_table.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/row_hints.h"
#include "platform/rtl/format.h"
#include "platform/menus/action_list.h"
#include "routines/size_texts.h"
#include "session/session_engine.h"
#include "session/session_listeners.h"

#include <QAbstractItemView>
#include <QTimer>

TRemoteListSummary::TRemoteListSummary(TRemoteListView& List, TSessionEngine& Engine, IStatusLine& Status,
                                       TCommandTable& Commands)
    : list_(List), engine_(Engine), status_(Status), commands_(Commands)
{
    // Each selection change only queues a summary, so a select-all that fires once per row
    // rewrites the status panel once, after the burst ends.
    list_.OnSelectItem = [this](TObject*, TListItem*, bool) { SummariseSelectionLater(); };
    // The hints of the list's rows.
    HookRowHints(list_, [this](const QPoint& Pos) { return lvRemoteHint(Pos); });
}

void TRemoteListSummary::lvRemoteSelectItem()
{
    const TRemoteListModel& model = engine_.RemoteList();
    // Nothing is summarised while the placeholder row stands in for a listing that is being
    // fetched, or when the model has no rows at all.
    if (list_.Retrieving() || model.Count() == 0)
        return;
    int selected = 0;
    qint64 selectedSize = 0;
    qint64 totalSize = 0;
    // Row 0 is never counted as selected and adds no size. Folders and rows without Data count
    // toward the selection but add no size.
    for (int i = 0; i < model.Count(); ++i) {
        const TRemoteRow& row = model.Row(i);
        if (model.IsSelected(i) && i > 0)
            ++selected;
        if (i > 0 && row.Data && !row.IsFolder()) {
            const qint64 size = TRemoteListModel::GetRemoteItemSize(row);
            totalSize += size;
            if (model.IsSelected(i))
                selectedSize += size;
        }
    }
    QString text;
    const int focused = model.FocusedIndex();
    // Worked cases with 5 rows: none selected gives "4 object(s) " and the size of all files;
    // three selected gives "3 object(s) selected " and their sizes; one selected with a file
    // focused gives its type and size; one selected otherwise gives "1 object(s) selected ".
    if (selected < 1)
        text = Format(QStringLiteral("%d object(s) ") + QStringLiteral("%s"), {model.Count() - 1, FormatByteSize(totalSize)});
    else if (selected > 1)
        text = Format(QStringLiteral("%d object(s) selected ") + QStringLiteral("%s"), {selected, FormatByteSize(selectedSize)});
    else if (focused > 0 && !model.Row(focused).IsFolder())
        text = Format(QStringLiteral("Type: %s Size: %s"),
                      {model.Row(focused).TypeName(), FormatByteSize(TRemoteListModel::GetRemoteItemSize(model.Row(focused)))});
    else
        text = Format(QStringLiteral("%d object(s) selected "), {1});
    status_.SetStatusText(text, 2);
}

void TRemoteListSummary::SummariseSelectionLater()
{
    // A summary that is already queued covers this change too. The flag is cleared inside the
    // callback before the summary runs.
    if (selectionSummaryPending_)
        return;
    selectionSummaryPending_ = true;
    // A zero timeout runs after the events already queued, so every change of one burst is in
    // before the summary runs; the callback is tied to list_ as its context.
    QTimer::singleShot(0, &list_, [this] {
        selectionSummaryPending_ = false;
        lvRemoteSelectItem();
    });
}

QString TRemoteListSummary::lvRemoteHint(const QPoint& Pos)
{
    TListItem* item = list_.ItemAt(Pos);
    // No hint over empty space, over the placeholder, or over a row the model no longer has.
    if (!item || list_.Retrieving() || item->Index() >= engine_.RemoteList().Count())
        return {};
    // Row 0's hint is the up-folder action's caption, without its '&' mnemonic markers.
    if (item->Index() == 0)
        return commands_.Action(QStringLiteral("actFtpCDup"))->text().remove('&');
    const TRemoteRow& row = engine_.RemoteList().Row(item->Index());
    if (!row.Data || row.IsFolder())
        return {};
    return Format(QStringLiteral(" Type: %s  %s Size: %s"),
                  {row.TypeName(), QStringLiteral("\r\n"), FormatByteSize(TRemoteListModel::GetRemoteItemSize(row))});
}
