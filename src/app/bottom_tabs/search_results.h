// TSearchResults: the search result list as the offline search fills it.
#pragma once

#include "session/search_results.h"

#include <functional>

class QWidget;
class TListView;

// The image of the "Searching for ..." row that stands first while a search runs.
constexpr int SearchPlaceholderImage = -20;

class TSearchResults : public ISearchResults {
public:
    // Status (text, panel) writes the window's status bar; Animation, when given, runs while a
    // search does.
    TSearchResults(TListView& List, std::function<void(const QString&, int)> Status, QWidget* Animation = nullptr);

    // Receives the text of a cache file that could not be read (the window writes it to its log).
    std::function<void(const QString& Message)> OnReadError;

    // Empties the list and shows the "Searching for ..." row.
    void Start(const QString& Mask) override;
    // Names in panel 2 the folder whose cached listing is read.
    void FolderNotice(const QString& Folder) override;
    // Adds the row of a matching line.
    void AddResult(TListingFormat Format, const QString& Folder, const QString& Line) override;
    void ReadFailed(const QString& Folder, const QString& Reason) override;
    // Replaces the "Searching for ..." row by the count of hits, or by the no-results text.
    void Finish() override;

private:
    TListView& list_;
    std::function<void(const QString&, int)> status_;
    QWidget* animation_;
};
