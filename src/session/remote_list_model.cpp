// TRemoteListModel: filling from a listing, sorting, lookups and collecting into the queue.
#include "session/remote_list_model.h"

#include "ftp/listing/listing_file.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/shellapi/file_info.h"
#include "platform/system/name_encoding.h"
#include "platform/ui/beep.h"
#include "routines/size_texts.h"
#include "session/session_log.h"
#include "session/session_listeners.h"

#include <algorithm>
#include <functional>

namespace {

// The icon index and type name of a remote entry, known by its name alone: a folder when Folder,
// else a file of the type its name tells. The local file system is never asked, so a local file of
// the same name changes nothing.
int NameIconIndexAndType(const QString& Name, bool Folder, QString& TypeName)
{
    // The flags below make the system use the given attribute instead of reading a file, so a
    // folder gets the folder icon and a file gets the icon for its extension.
    win::SHFILEINFO info;
    win::SHGetFileInfo(Name, Folder ? win::FILE_ATTRIBUTE_DIRECTORY : win::FILE_ATTRIBUTE_NORMAL, &info,
                       win::SHGFI_SYSICONINDEX | win::SHGFI_USEFILEATTRIBUTES | win::SHGFI_TYPENAME);
    TypeName = info.szTypeName;
    // iIcon is an index into the system image list, so every row of the same kind shares one
    // index.
    return info.iIcon;
}

template <class T> int Compare(T A, T B)
{
    // This gives -1, 0 or 1. For example, Compare(5, 3) is 1 and Compare(3, 3) is 0.
    return A < B ? -1 : A > B ? 1 : 0;
}

// The rank of a row in the sort: the parent entry, then folders, then files.
int SortRank(const TRemoteRow& Row)
{
    return Row.IsParent() ? 0 : Row.IsFolder() ? 1 : 2;
}

} // namespace

TRemoteListModel::TRemoteListModel(const TSessionListeners& Listeners, TSessionLog& Log)
    : listeners_(Listeners), log_(Log), texts_(std::make_unique<TListingTexts>())
{
    // This is worked out once for the whole model. Every folder row reuses it in Fill, while the
    // parent row keeps only its icon with an empty type name (AddParentRow).
    folderType_.ImageIndex = NameIconIndexAndType(QStringLiteral(".."), true, folderType_.TypeName);
}

void TRemoteListModel::SetSelected(int Index, bool Selected)
{
    // Any index can be deselected, but selecting ignores indexes outside the rows, so a stale
    // index from the view never enters the set.
    if (!Selected)
        selected_.erase(Index);
    else if (Index >= 0 && Index < Count())
        selected_.insert(Index);
}

void TRemoteListModel::SetSelection(const std::vector<int>& Rows, int Focused)
{
    // The set is emptied first so that rows the view no longer selects do not stay selected.
    // Focused is stored as given; GetSelectedRemoteFile and Collect check it against Count().
    selected_.clear();
    for (const int index : Rows)
        SetSelected(index, true);
    focused_ = Focused;
}

void TRemoteListModel::ClearRemoteList()
{
    rows_.clear();
    // Assigning a fresh vector releases the old storage, which clear() would keep.
    entries_ = std::vector<TFtpDirInfo>();
    parentEntry_.reset();
    texts_ = std::make_unique<TListingTexts>();
    RowsChanged();
    types_.clear();
    ClearSelection();
    // Only status slot 2 is emptied here.
    listeners_.Status->SetStatusText(QString(), 2);
}

void TRemoteListModel::AddParentRow()
{
    RowsChanged();
    TRemoteRow& row = rows_.emplace_back();
    row.Type = KeepType({folderType_.ImageIndex, QString()});
    // The entry is made in the current texts_, so Fill must replace texts_ before calling this. A
    // Kind of ParentKind makes IsParent and IsFolder true whatever IsDirectory says.
    parentEntry_.emplace(*texts_, "..", 0);
    parentEntry_->Kind = TRemoteRow::ParentKind;
    row.Data = &*parentEntry_;
}

const TRemoteRowType* TRemoteListModel::KeepType(TRemoteRowType Type)
{
    Type.Texts = texts_.get();
    // insert returns the element already kept when one has the same icon and type name, so each
    // pair is stored once. Set nodes never move, so the returned pointer stays valid until
    // ClearRemoteList empties types_.
    return &*types_.insert(std::move(Type)).first;
}

void TRemoteListModel::FillRemoteList(const QStringList& Lines, bool FoldersOnly)
{
    TMemoryStream bytes;
    for (const QString& line : Lines) {
        // Each line ends with '\n', so the parser reads one listing line per given line.
        const QByteArray encoded = EncodeName(line) + '\n';
        bytes.Write(encoded.constData(), encoded.size());
    }
    bytes.SetPosition(0);
    auto texts = std::make_unique<TListingTexts>();
    TListingFile listing;
    // The format detected earlier is passed in as a hint, and Now() is given alongside it.
    listing.LoadFromStream(bytes, *texts, Now(), TListingFormat(ListingFormat));
    Fill(listing, std::move(texts), FoldersOnly);
}

bool TRemoteListModel::LoadListingFile(const QString& FileName)
{
    auto texts = std::make_unique<TListingTexts>();
    TListingFile listing;
    try {
        listing.LoadFromFile(FileName, *texts, Now(), TListingFormat(ListingFormat));
    } catch (const EFOpenError&) {
        // Only a failure to open the file is caught. Returning false leaves the rows as they were,
        // because Fill is never reached.
        return false;
    }
    Fill(listing, std::move(texts), false);
    return true;
}

void TRemoteListModel::Fill(TListingFile& Listing, std::unique_ptr<TListingTexts> Texts, bool FoldersOnly)
{
    ClearRemoteList();
    texts_ = std::move(Texts);
    AddParentRow();
    // The total-count line of an empty folder.
    if (Listing.LineCount() == 0 || (Listing.LineCount() == 1 && Listing.FirstLines().Strings(0).size() < 15))
        return;
    // The format is kept so that the next FillRemoteList passes it to the parser.
    ListingFormat = Listing.Format();
    if (ListingFormat == lfUnknown) {
        MessageBeep();
        const QString text = QStringLiteral("Unable to determine the remote host type directory listing");
        listeners_.Status->SetStatusText(text, 3);
        log_.AddLogLine(QStringLiteral("* ") +
                        Format(QStringLiteral("%s. Only %s, %s, %s %s are currently supported."),
                               {text, ListingFormatName(lfStandardUnix), ListingFormatName(lfAppleUnix),
                                ListingFormatName(lfDos), ListingFormatName(lfWebStar)}));
        return;
    }
    // Folders follow ".." in listing order, then the files in listing order. The rows of each
    // kind are counted first, so that every row is made in its place and none is moved after.
    for (const QString& name : Listing.LeftOut())
        log_.AddLogLine(Format(QStringLiteral("* The listing entry '%s' is not a usable name and is left out."),
                               {QString(name).replace(QChar(0), QLatin1Char('?'))}));
    // Rows hold raw pointers into entries_. That is why the erase_if below runs before any pointer
    // is taken, and nothing resizes entries_ afterwards.
    entries_ = std::move(Listing.Entries());
    const auto isFolder = [this](const TFtpDirInfo& Entry) { return Entry.IsDirectory(*texts_); };
    if (FoldersOnly)
        std::erase_if(entries_, std::not_fn(isFolder));
    // For example, with entries F1, a, F2, b where F1 and F2 are folders: folders is 2 and the
    // rows number 5. F1 goes to row 1, F2 to row 2, a to row 3 and b to row 4.
    const std::size_t folders = std::size_t(std::count_if(entries_.begin(), entries_.end(), isFolder));
    rows_.resize(1 + entries_.size());
    const TRemoteRowType* folderType = KeepType(folderType_);
    std::size_t nextFolder = 1;
    std::size_t nextFile = 1 + folders;
    for (TFtpDirInfo& entry : entries_) {
        const bool folder = isFolder(entry);
        TRemoteRow& row = rows_[folder ? nextFolder++ : nextFile++];
        if (folder) {
            row.Type = folderType;
        } else {
            TRemoteRowType type;
            type.ImageIndex = NameIconIndexAndType(entry.Name(*texts_), false, type.TypeName);
            row.Type = KeepType(std::move(type));
        }
        // The entry's Kind takes the icon index of its row's type.
        entry.Kind = row.ImageIndex();
        row.Data = &entry;
    }
    RowsChanged();
}

QString TRemoteRow::SizeText() const
{
    return IsFolder() ? QString() : FormatSizeKB(Data->Size);
}

QString TRemoteRow::DateText() const
{
    return IsParent() ? QString() : FormatDateTime(QStringLiteral("ddddd t"), Data->DateTime);
}

bool TRemoteListModel::CompareRemoteItems(const TRemoteRow& A, const TRemoteRow& B, int Column, bool Ascending)
{
    const int rankA = SortRank(A);
    const int rankB = SortRank(B);
    // Rows of different ranks are ordered by rank, whatever the value of Ascending. Two folders,
    // or the parent with itself, compare as false, so stable_sort keeps folders in listing order;
    // only two files reach the column comparison.
    if (rankA != rankB || rankA != 2)
        return rankA < rankB;
    int result = 0;
    switch (Column) {
    case 0: result = QString::localeAwareCompare(A.Caption(), B.Caption()); break;
    case 1: result = Compare(GetRemoteItemSize(A), GetRemoteItemSize(B)); break;
    case 2: result = QString::localeAwareCompare(A.TypeName(), B.TypeName()); break;
    case 3: result = Compare(GetRemoteItemDate(A), GetRemoteItemDate(B)); break;
    default: break;
    }
    // A result of 0, including from an unknown column, is false in both directions, so files with
    // equal keys keep their order.
    return Ascending ? result < 0 : result > 0;
}

void TRemoteListModel::SortRemoteList(int Column, bool Ascending)
{
    std::stable_sort(rows_.begin(), rows_.end(), [&](const TRemoteRow& A, const TRemoteRow& B) {
        return CompareRemoteItems(A, B, Column, Ascending);
    });
    // Row indexes have changed, so the caption index and the selection no longer match the rows.
    RowsChanged();
    ClearSelection();
}

QString TRemoteListModel::GetSelectedRemoteFile() const
{
    int index = focused_;
    // When nothing has the focus, the lowest selected index is used, because std::set is ordered.
    if (index < 0)
        index = selected_.empty() ? -1 : *selected_.begin();
    return index >= 0 && index < Count() && !rows_[size_t(index)].IsFolder() ? rows_[size_t(index)].Caption() : QString();
}

qint64 TRemoteListModel::GetRemoteItemSize(const TRemoteRow& Row)
{
    return Row.IsFolder() ? 0 : Row.Data->Size;
}

TDateTime TRemoteListModel::GetRemoteItemDate(const TRemoteRow& Row)
{
    // Folders get Now(), but in sorting only files ever reach the date comparison.
    return Row.IsFolder() ? Now() : Row.Data->DateTime;
}

qint64 TRemoteListModel::GetRemoteFileSize(const QString& Name) const
{
    const int index = IndexOfCaption(Name);
    return index < 0 ? 0 : GetRemoteItemSize(rows_[size_t(index)]);
}

int TRemoteListModel::CountFileItems() const
{
    return int(std::count_if(rows_.begin(), rows_.end(), [](const TRemoteRow& R) { return !R.IsFolder(); }));
}

int TRemoteListModel::IndexOfCaption(const QString& Name) const
{
    // The index is rebuilt lazily. Walking from the last row down to row 1 lets the lowest row win
    // for a repeated caption, and leaves "..", at row 0, out of the index.
    if (!captionRowsValid_) {
        captionRows_.clear();
        for (int i = Count() - 1; i >= 1; --i)
            captionRows_.insert(rows_[size_t(i)].Caption(), i);
        captionRowsValid_ = true;
    }
    return captionRows_.value(Name, -1);
}

void TRemoteListModel::RemoveCaption(const QString& Name)
{
    // The check index > 0 spares the parent row. The erase shifts every later row down by one,
    // while the entry itself stays in entries_.
    if (const int index = IndexOfCaption(Name); index > 0) {
        rows_.erase(rows_.begin() + index);
        RowsChanged();
        ClearSelection();
    }
}

void TRemoteListModel::RenameCaption(const QString& OldName, const QString& NewName)
{
    if (const int index = IndexOfCaption(OldName); index > 0) {
        // The name changes inside texts_, and the row keeps its place until the next sort.
        rows_[size_t(index)].Data->SetName(*texts_, NewName);
        RowsChanged();
    }
}

void TRemoteListModel::SetAttributes(int Index, const QString& Attributes)
{
    // The callers shown pass a row found by IndexOfCaption that is greater than 0.
    rows_[size_t(Index)].Data->SetAttributes(*texts_, Attributes);
}

void TRemoteListModel::Collect(std::vector<TQueueEntry>& Queue, const QString& Prefix, int Index) const
{
    // This rejects the parent row and -1, which CollectSelection passes when nothing is focused or
    // selected.
    if (Index <= 0 || Index >= Count())
        return;
    const TRemoteRow& row = rows_[size_t(Index)];
    const bool folder = row.IsFolder();
    TQueueEntry& entry = Queue.emplace_back();
    // For example, Prefix "/pub/" with a folder captioned "docs" gives the path "/pub/docs/".
    entry.Path = Prefix + row.Caption() + (folder ? QStringLiteral("/") : QString());
    entry.Folder = folder;
    if (!folder) {
        entry.Size = GetRemoteItemSize(row);
        entry.Date = row.Data->DateTime;
    }
    entry.Link = row.Attributes().startsWith(QLatin1Char('l'));
    if (entry.Link) {
        const QString arrow = row.Caption() + QStringLiteral(" -> ");
        const QString line = row.Line();
        // In a line such as "lrwx… docs -> /srv/docs", the target is the text after "docs -> ".
        // When that arrow is not found, LinkTarget stays empty.
        const qsizetype at = line.indexOf(arrow);
        if (at >= 0)
            entry.LinkTarget = line.mid(at + arrow.size());
    }
}

void TRemoteListModel::CollectSelection(std::vector<TQueueEntry>& Queue, const QString& Prefix, bool Clear) const
{
    if (Clear)
        Queue.clear();
    // With one selected row or none, the focused row comes first and then the selected row. With
    // neither, -1 adds nothing.
    if (selected_.size() < 2) {
        Collect(Queue, Prefix, focused_ >= 0 ? focused_ : selected_.empty() ? -1 : *selected_.begin());
        return;
    }
    // The set is visited in ascending order, so the queue follows row order.
    for (const int index : selected_)
        Collect(Queue, Prefix, index);
}

void TRemoteListModel::CollectAllItems(std::vector<TQueueEntry>& Queue, const QString& Prefix) const
{
    // The loop starts at 1 to leave the parent row out.
    for (int i = 1; i < Count(); ++i)
        Collect(Queue, Prefix, i);
}
