// TRemoteListing: the listing of the current remote folder into its cache file, the remote list
// filled from it, and the listing cache.
#pragma once

#include <vector>

class TSessionCore;

// A part of the session engine. GUI thread only.
class TRemoteListing {
public:
    explicit TRemoteListing(TSessionCore& Session);

    // Lists the current folder into a new listing cache file ("HFT" in the private temporary
    // folder); a file that cannot be made ends the listing display with a "* " log line.
    void ListCurrentFolder();
    // Lists the current folder again (into the file of its cached listing when it has one).
    void RefreshFolder();
    // The listing cache goes (ClearListingCache of the state).
    void ClearListingCache();
    // The rows of the remote list the user selected, and the focused one (-1: none).
    void SelectRemoteRows(const std::vector<int>& Rows, int Focused);
    // The remote list is sorted by Column (SortRemoteList of the list model).
    void SortRemoteList(int Column, bool Ascending);

    // The steps at the end of a listing.
    // The list shows the listing that ended (false: it did not end whole).
    bool ShowListing();
    // A listing failed: the list holds only its parent row, and the failure kept for it to show
    // is dropped.
    void ListingFailed();
    // The folder found missing leaves the tree when the listing shows it is not there.
    void ForgetMissingFolder();

private:
    TSessionCore& session_;
};
