// TRemoteListing: listing the current folder into its cache file and showing what came.
#include "session/remote_listing.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/system/temp_files.h"
#include "routines/path_routines.h"
#include "session/session_core.h"

TRemoteListing::TRemoteListing(TSessionCore& Session) : session_(Session) {}

void TRemoteListing::ListCurrentFolder()
{
    const QString folder = session_.State.CurrentRemoteFolder;
    IRemoteListener& remote = *session_.Listeners.Remote;
    remote.SetRemoteFolderCombo(folder);
    session_.Client.SetHostDirName(folder);
    remote.ShowRetrievingListing();
    const QString tempFolder = win::GetTempPath();
    const QString cacheFile =
        tempFolder.isEmpty() ? QString() : win::GetTempFileName(tempFolder, QStringLiteral("HFT"));
    if (cacheFile.isEmpty()) {
        session_.Log.AddLogLine(
            QStringLiteral("* ") +
            Format(QStringLiteral(
                       "The listing of %s cannot be kept: no file can be made in the temporary folder."),
                   {folder}));
        remote.ShowListingAnimation(false);
        return;
    }
    session_.State.AddDirResult(folder, cacheFile);
    session_.Ask({TSessionRequestStep::Listing, folder, cacheFile});
}

void TRemoteListing::RefreshFolder()
{
    const QString& folder = session_.State.CurrentRemoteFolder;
    const auto& cache = session_.State.GetDirResultList();
    const auto cached = cache.find(folder);
    if (cached == cache.end())
        ListCurrentFolder();
    else
        session_.Ask({TSessionRequestStep::Listing, folder, cached->second});
}

void TRemoteListing::ClearListingCache()
{
    session_.State.ClearListingCache();
}

void TRemoteListing::SelectRemoteRows(const std::vector<int>& Rows, int Focused)
{
    session_.RemoteList.SetSelection(Rows, Focused);
}

void TRemoteListing::SortRemoteList(int Column, bool Ascending)
{
    session_.RemoteList.SortRemoteList(Column, Ascending);
}

bool TRemoteListing::ShowListing()
{
    TSessionState& state = session_.State;
    IRemoteListener& remote = *session_.Listeners.Remote;
    const int reply = session_.Client.StatusCode();
    const auto cached = state.GetDirResultList().find(state.CurrentRemoteFolder);
    if (cached != state.GetDirResultList().end())
        session_.RemoteList.LoadListingFile(cached->second);
    remote.RemoteListChanged();
    remote.ShowListingAnimation(false);
    // The listing that ends a deletion or follows a refused folder change would else hide that
    // the server refused it (a read-only account, a folder without permission): the refusal
    // stays in view, and the entries stay in the list.
    const QString refusal =
        session_.Request.Current().Queue == TSessionStep::None ? session_.Request.TakeRefusal() : QString();
    state.SetStatusText(refusal.isEmpty()
                            ? Format(QStringLiteral("Current Directory is %s"), {state.CurrentRemoteFolder})
                            : refusal,
                        3);
    remote.SyncRemoteTree(state.CurrentRemoteFolder);
    // The replies that end a listing that brought everything.
    return reply == 226 || reply == 250;
}

void TRemoteListing::ListingFailed()
{
    // The folder was entered but not listed: the list shows none of its entries (the previous
    // folder's would pass for its own), only the way up, and stops saying it is being fetched.
    // A failure kept for this listing to show is not shown by a later one, of another folder.
    session_.Request.TakeRefusal();
    session_.RemoteList.FillRemoteList({}, false);
    session_.Listeners.Remote->RemoteListChanged();
}

void TRemoteListing::ForgetMissingFolder()
{
    // Only this listing tells whether the folder is there: a folder it shows was only refused, and
    // a folder elsewhere in the tree may well exist, so its node stays for another try.
    const QString& current = session_.State.CurrentRemoteFolder;
    const QString& folder = session_.Request.Current().MissingFolder;
    const QString missing = RemotePathIn(current, folder);
    if (ExtractRemoteDir(missing) != current)
        return;
    const int row = session_.RemoteList.IndexOfCaption(ExtractRemoteName(missing));
    if (row <= 0 || !session_.RemoteList.Row(row).IsFolder())
        session_.Listeners.Remote->RemoteFolderRemoved(folder);
}
