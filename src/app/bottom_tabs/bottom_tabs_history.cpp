// TBottomTabs: the history of the remote folders visited, and bookmarks made from it.
#include "app/bottom_tabs/bottom_tabs.h"
#include "app/bottom_tabs/bottom_tabs_host.h"
#include "platform/rtl/date_time.h"
#include "session/session_engine.h"
#include "shell/pt_list_view.h"

#include <QAction>
#include <QMenu>

void TBottomTabs::AddHistoryFolder(const QString& Folder)
{
    // One row per folder, the newest on top: remote folders compare with case.
    for (int i = lvHistory_->Count() - 1; i >= 0; --i)
        if (lvHistory_->Item(i)->Caption() == Folder)
            lvHistory_->Delete(i);
    TListItem* row = lvHistory_->Insert(0);
    row->SetCaption(Folder);
    row->SetImageIndex(FolderImageClosed);
    row->SetSubItems({DateTimeToStr(Now())});
    lvHistory_->ClearSelection();
    row->SetSelected(true);
    lvHistory_->SetItemFocused(row);
}

void TBottomTabs::ClearHistory()
{
    lvHistory_->Clear();
}

void TBottomTabs::actViewHistoryItemExecute()
{
    if (TListItem* row = lvHistory_->ItemFocused(); row && host_.IsConnected())
        engine_.Folders().ChangeFolder(row->Caption());
}

void TBottomTabs::popHistoryPopup()
{
    popHistory_->findChild<QAction*>(QStringLiteral("popHistorymniAddBk"))
        ->setEnabled(lvHistory_->Selected() != nullptr);
}

void TBottomTabs::popHistorymniAddBkClick()
{
    if (TListItem* row = lvHistory_->Selected())
        AddBookmark(row->Caption(), true);
}
