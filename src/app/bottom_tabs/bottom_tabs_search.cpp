// TBottomTabs: the offline search of the cached listings and its result list.
#include "app/bottom_tabs/bottom_tabs.h"
#include "app/bottom_tabs/bottom_tabs_host.h"
#include "app/bottom_tabs/search_list_view.h"
#include "dialogs/search_dlg.h"
#include "platform/ui/modal_results.h"
#include "app/bottom_tabs/search_results.h"
#include "session/search_thread.h"
#include "session/session_engine.h"

void TBottomTabs::actToolbarRemoteSearchExecute()
{
    // The results tab and remote pane are shown before the dialog. Cancelling or entering empty
    // text starts nothing.
    ShowInfoTab(InfoTabSearch);
    host_.FocusListPane(true);
    bool lookInAll = false;
    bool matchCase = false;
    QString text;
    if (TSearchDlgFrm::Execute(lookInAll, matchCase, text) != mrOk || text.isEmpty())
        return;
    StartSearch(text, lookInAll, matchCase);
}

void TBottomTabs::StartSearch(const QString& Mask, bool LookInAll, bool MatchCase)
{
    // Any earlier thread is stopped and joined first, so only one thread ever feeds
    // searchResults_.
    StopSearch();
    const std::map<QString, QString>& cache = engine_.State().GetDirResultList();
    const int caseIndex = MatchCase ? 1 : 0;
    // Without LookInAll, the thread is also given the current remote folder to limit the search.
    // caseIndex 1 means match case.
    if (LookInAll)
        searchThread_ = std::make_unique<TSearchThread>(true, caseIndex, Mask, cache, *searchResults_);
    else
        searchThread_ = std::make_unique<TSearchThread>(true, caseIndex, engine_.State().CurrentRemoteFolder,
                                                        Mask, cache, *searchResults_);
    searchThread_->Start();
}

void TBottomTabs::StopSearch()
{
    // The thread's destructor stops it and waits, running the steps it hands over meanwhile.
    searchThread_.reset();
}

void TBottomTabs::actViewSearchItemExecute()
{
    const TListItem* row = lvSearch_->ItemFocused();
    // Subitem 0 is the hit's folder, as AddResult stores it. Rows with a negative picture are not
    // hits and are skipped.
    if (row && row->ImageIndex() >= 0 && host_.IsConnected())
        engine_.Folders().ChangeFolder(row->SubItems().value(0));
}
