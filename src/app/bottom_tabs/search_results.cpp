// TSearchResults: the offline search's steps filling the search result list.
#include "app/bottom_tabs/search_results.h"

#include "platform/widgets/list_view.h"

#include <QLabel>
#include <QMovie>

namespace {

// A null widget is ignored. A label's movie is started or stopped, and visibility follows Run.
// Raising it keeps it above the tabs while shown.
void RunAnimation(QWidget* Animation, bool Run)
{
    if (!Animation)
        return;
    if (auto* label = qobject_cast<QLabel*>(Animation); label && label->movie()) {
        if (Run)
            label->movie()->start();
        else
            label->movie()->stop();
    }
    if (Run)
        Animation->raise();
    Animation->setVisible(Run);
}

} // namespace

TSearchResults::TSearchResults(TListView& List, std::function<void(const QString&, int)> Status, QWidget* Animation)
    : list_(List), status_(std::move(Status)), animation_(Animation)
{
}

void TSearchResults::Start(const QString& Mask)
{
    // After the clear, the placeholder row is the only row, which is what Finish checks for.
    list_.Clear();
    TListItem* item = list_.Add();
    item->SetCaption(QStringLiteral("Searching for %1...").arg(Mask));
    item->SetImageIndex(SearchPlaceholderImage);
    RunAnimation(animation_, true);
}

void TSearchResults::FolderNotice(const QString& Folder)
{
    // The status text names the folder being read; the second argument is passed through to the
    // status callback unchanged.
    status_(QStringLiteral("Searching %1...").arg(Folder), 2);
}

void TSearchResults::AddResult(TListingFormat Format, const QString& Folder, const QString& Line)
{
    TSearchHit hit;
    // Lines that MakeSearchHit rejects add no row.
    if (!MakeSearchHit(Format, Folder, Line, hit))
        return;
    TListItem* item = list_.Add();
    item->SetCaption(hit.Caption);
    item->SetImageIndex(hit.ImageIndex);
    // The folder comes first among the subitems, since actViewSearchItemExecute reads subitem 0.
    item->SetSubItems({hit.Folder, hit.Size, hit.TypeName, hit.Date});
}

void TSearchResults::ReadFailed(const QString& Folder, const QString& Reason)
{
    // Without an OnReadError handler, read errors are dropped.
    if (OnReadError)
        OnReadError(QStringLiteral("The cached listing of %1 could not be read: %2").arg(Folder, Reason));
}

void TSearchResults::Finish()
{
    // If only the placeholder remains, nothing was found. It becomes the message row with picture
    // -1, so "Go to Folder" stays disabled.
    if (list_.Count() == 1 && list_.Item(0)->ImageIndex() == SearchPlaceholderImage) {
        const QString text = QStringLiteral("Search is complete. There are no results to display.");
        list_.Item(0)->SetCaption(text);
        list_.Item(0)->SetImageIndex(-1);
        status_(text, 2);
    } else {
        // The list's Clear may have taken the heading row meanwhile: a hit is never taken for it.
        if (list_.Count() > 0 && list_.Item(0)->ImageIndex() == SearchPlaceholderImage)
            list_.Delete(0);
        status_(QStringLiteral("Search is complete. Found %1 matches.").arg(list_.Count()), 2);
    }
    RunAnimation(animation_, false);
}
