// TBottomTabs: the bookmark list: its rows, and making, opening, editing and deleting bookmarks.
#include "app/bottom_tabs/bottom_tabs.h"
#include "app/bottom_tabs/bottom_tabs_host.h"
#include "app/bottom_tabs/new_bookmark.h"
#include "app/commands/command_table.h"
#include "app/site_tree/site_tree.h"
#include "dialogs/bookmark_properties_frm.h"
#include "dialogs/confirm_delete_dlg.h"
#include "dialogs/product_title.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/application.h"
#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/modal_results.h"
#include "routines/date_stamp.h"
#include "routines/path_routines.h"
#include "session/local_pane.h"
#include "session/session_engine.h"
#include "settings/bookmarks.h"
#include "settings/upload_profiles.h"
#include "shell/pt_list_view.h"
#include "shell/pt_tree_view.h"

#include <QFileInfo>

namespace {

// The header rows' pictures, by bookmark type (0 local, 1 remote).
constexpr int LocalHeaderImage = 44;
constexpr int RemoteHeaderImage = 6;

// Type 1 is remote; any other value falls back to the local header.
int HeaderImageOf(int BookmarkType)
{
    return BookmarkType == 1 ? RemoteHeaderImage : LocalHeaderImage;
}

} // namespace

// Bookmark rows get picture -1, so a row counts as a header only by having one of the two header
// pictures.
bool TBottomTabs::IsBookmarkHeader(const TListItem* Row)
{
    return Row && (Row->ImageIndex() == LocalHeaderImage || Row->ImageIndex() == RemoteHeaderImage);
}

// Data holds the collection's item set by InsertBookmarkEntry. The row only points at it.
TBookmarkItem* TBottomTabs::BookmarkOfRow(const TListItem* Row)
{
    if (!Row || IsBookmarkHeader(Row))
        return nullptr;
    return static_cast<TBookmarkItem*>(Row->Data);
}

// The headers must exist before InsertBookmarkEntry, which places each row under one. Each insert
// goes directly below its header, so the order is reversed. Example: local bookmarks A then B show
// as "Local Bookmarks", B, A, "Remote Bookmarks".
void TBottomTabs::FillBookmarkList()
{
    lvBookmarks_->Clear();
    for (const auto& [caption, image] :
         {std::pair{"Local Bookmarks", LocalHeaderImage}, std::pair{"Remote Bookmarks", RemoteHeaderImage}}) {
        TListItem* header = lvBookmarks_->Add();
        header->SetCaption(QString::fromLatin1(caption));
        header->SetImageIndex(image);
    }
    TBookmarkCollection* bookmarks = Bookmarks()->Bookmarks();
    for (int i = 0; i < bookmarks->Count(); ++i)
        InsertBookmarkEntry(bookmarks->GetItem(i));
}

void TBottomTabs::InsertBookmarkEntry(TBookmarkItem* Item)
{
    const int headerImage = HeaderImageOf(Item->BookmarkType);
    // The matching header is found by scanning for its picture. If there is no such header, the
    // loop ends and the item gets no row.
    for (int i = 0; i < lvBookmarks_->Count(); ++i) {
        if (lvBookmarks_->Item(i)->ImageIndex() != headerImage)
            continue;
        TListItem* row = lvBookmarks_->Insert(i + 1);
        row->SetCaption(Item->Comment);
        row->SetSubItems({Item->Folder});
        row->SetImageIndex(-1);
        row->Data = Item;
        return;
    }
}

TBookmarkItem* TBottomTabs::AddBookmark(const QString& Folder, bool Remote)
{
    // The bookmark is stamped with the current site's name and today's date. For a remote one,
    // that name is what later finds its profile and site node.
    TBookmarkItem* item =
        NewBookmark(*Bookmarks(), Folder, Remote, engine_.State().CurrentSiteName(), DateStampNow());
    InsertBookmarkEntry(item);
    return item;
}

void TBottomTabs::actFileAddBookmarkExecute(int Tag)
{
    // For example, tag 101 means remote and tag 100 means local. The menu action's own tag falls
    // to RemoteActive, so it bookmarks the active pane.
    const bool remote = Tag == 101 || (Tag != 100 && host_.RemoteActive());
    if (remote) {
        host_.FocusListPane(true);
        AddBookmark(engine_.State().CurrentRemoteFolder, true);
    } else {
        host_.FocusListPane(false);
        AddBookmark(localPane_.CurrentFolder(), false);
    }
}

void TBottomTabs::actViewBookmarkItemExecute()
{
    TBookmarkItem* bookmark = BookmarkOfRow(lvBookmarks_->ItemFocused());
    if (!bookmark)
        return;
    // The access date is updated before any check, so it changes even if opening fails below.
    bookmark->DateLastAccessed = DateStampNow();
    if (bookmark->BookmarkType != 1) {
        // A local bookmark moves the pane only if its folder still exists as a directory and is
        // not already shown.
        if (QFileInfo(bookmark->Folder).isDir() && !SameLocalDir(bookmark->Folder, localPane_.CurrentFolder()))
            localPane_.GoToFolder(bookmark->Folder);
        host_.FocusListPane(false);
        return;
    }
    const TSessionState& state = engine_.State();
    // An empty request is queued here; only SwitchSiteForBookmark queues a real site and folder
    // afterwards.
    engine_.Connection().ConnectAfterSession({});
    const auto* profile =
        static_cast<TUploadProfileItem*>(UploadProfiles()->Profiles()->FindItem(bookmark->Host));
    if (!profile) {
        MessageDlg(QStringLiteral("Unable to determine the remote server hostname. Select the Properties \r\n"
                                  "popup menu to update this bookmark."),
                   mtInformation, {mbOK});
        return;
    }
    // There are three cases. If connected to another host, the user is asked before switching. If
    // on the same host in another folder with an idle client, only the folder changes. If not
    // connected, the site is switched directly.
    if (engine_.Client().Connected()) {
        const QString current = engine_.Client().HostName();
        if (profile->HostName.compare(current, Qt::CaseInsensitive) != 0) {
            const QString question = Format(
                QStringLiteral("The bookmark '%s' is located on a different remote site (%s) than the \r\n"
                               "current site (%s). Would you like to connect to '%s'? This will \r\n"
                               "disconnect the current site."),
                {bookmark->Comment, profile->HostName, current, profile->HostName});
            if (MessageDlg(question, mtConfirmation, {mbYes, mbNo}) == mrYes)
                SwitchSiteForBookmark(*bookmark);
        } else if (bookmark->Folder.compare(state.CurrentRemoteFolder, Qt::CaseInsensitive) != 0 &&
                   host_.IsConnected()) {
            engine_.Folders().ChangeFolder(bookmark->Folder);
        }
    } else {
        SwitchSiteForBookmark(*bookmark);
    }
    host_.FocusListPane(true);
}

void TBottomTabs::SwitchSiteForBookmark(const TBookmarkItem& Bookmark)
{
    // The site node is looked up by the bookmark's Host. Without it, nothing is queued.
    TTreeNode* site = siteTree_->FindSiteNode(Bookmark.Host);
    if (!site) {
        MessageDlg(Format(QStringLiteral("%s could not locate the server profile settings for '%s'."),
                          {ProductTitle(), Bookmark.Host}),
                   mtInformation, {mbOK});
        return;
    }
    // The bookmark's site is connected to (once the open session has ended), and its folder
    // changed into once the site is listed.
    engine_.Connection().ConnectAfterSession(site->Text(), Bookmark.Folder);
    // When connected, quitting ends the session, which then runs the queued connect. When the node
    // is already selected, re-selecting it would raise no change, so the change handler is called
    // directly. Otherwise selecting the node triggers the connect.
    if (engine_.Client().Connected())
        commands_->Execute(QStringLiteral("actFtpQuit"));
    else if (siteTree_->Tree().Selected() == site)
        siteTree_->tvRemoteChange(site);
    else
        siteTree_->SelectSiteNode(site->Text());
}

void TBottomTabs::actViewBookmarkPropertiesExecute()
{
    TListItem* row = lvBookmarks_->ItemFocused();
    TBookmarkItem* bookmark = BookmarkOfRow(row);
    // The row is refreshed only when the dialog returns true, meaning the bookmark was edited.
    if (bookmark && TBookmarkPropertiesFrm::Execute(*bookmark)) {
        row->SetCaption(bookmark->Comment);
        row->SetSubItems({bookmark->Folder});
    }
}

void TBottomTabs::actFileDeleteBookmarkExecute()
{
    TListItem* row = lvBookmarks_->ItemFocused();
    TBookmarkItem* bookmark = BookmarkOfRow(row);
    if (!bookmark)
        return;
    const QString question = Format(QStringLiteral("Are you sure you want to permanently delete '%s'%s?"),
                                    {bookmark->Comment, QStringLiteral(" from your bookmarks")});
    if (TConfirmDeleteDlgFrm::Execute(QString(), question) != mrYes)
        return;
    // The row goes first, so no row is left pointing at the item the collection removes.
    lvBookmarks_->Delete(row->Index());
    Bookmarks()->RemoveItem(bookmark);
}
