// TRemoteListModel: the rows of the remote list, filled from a cached listing, sorted and collected
// into the transfer queue.
#pragma once

#include "ftp/listing/dir_info.h"
#include "ftp/listing/listing_texts.h"
#include "session/session_job.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <set>
#include <vector>

struct TSessionListeners;
class TListingFile;
class TSessionLog;

// What the rows of one type share: the system icon and the type name, and the texts of the
// listing their entries were read from (where the entries keep their names).
struct TRemoteRowType {
    int ImageIndex = -1;
    QString TypeName;
    const TListingTexts* Texts = nullptr;

    bool operator<(const TRemoteRowType& Other) const
    {
        return ImageIndex != Other.ImageIndex ? ImageIndex < Other.ImageIndex : TypeName < Other.TypeName;
    }
};

// One row: the entry it stands for (every row has one, kept by the model) and its type. The
// caption is the entry's name; the size and date texts are made from the entry's numbers when they
// are shown (a long listing shows few of them). A row takes little memory, as a listing may hold a
// great many.
struct TRemoteRow {
    TFtpDirInfo* Data = nullptr;
    const TRemoteRowType* Type = nullptr;

    QString Caption() const { return Data->Name(*Type->Texts); }
    int ImageIndex() const { return Type->ImageIndex; }
    const QString& TypeName() const { return Type->TypeName; }
    // The entry's attribute text, and a link's listing line.
    QString Attributes() const { return Data->Attributes(*Type->Texts); }
    QString Line() const { return Data->Line(*Type->Texts); }

    // The size in KB for a file; "" for a folder and the parent entry.
    QString SizeText() const;
    // The entry's date, "ddddd t"; "" for the parent entry.
    QString DateText() const;

    // The parent entry "..", or a folder or link of the listing.
    bool IsFolder() const { return Data->Kind == ParentKind || Data->IsDirectory(*Type->Texts); }
    bool IsParent() const { return Data->Kind == ParentKind; }

    static constexpr int ParentKind = 1999;
};

// Row 0 is always the parent entry ".." and stands for the parent folder; the listing's own "."
// and ".." and names that cannot name a remote entry of this folder (empty, holding "/" or NUL)
// are never rows. Folders follow ".." in listing order, files come after them.
class TRemoteListModel {
public:
    TRemoteListModel(const TSessionListeners& Listeners, TSessionLog& Log);

    // The listing format of the session (0 until a listing with lines was detected); reset when
    // the session ends.
    int ListingFormat = 0;
    int Count() const { return int(rows_.size()); }
    const TRemoteRow& Row(int Index) const { return rows_[size_t(Index)]; }

    // The selection, one set of rows, and the row that has the focus (-1: none). The list view
    // hands every change of its own over at once; a change of the rows' number or order empties it.
    const std::set<int>& Selection() const { return selected_; }
    bool IsSelected(int Index) const { return selected_.count(Index) > 0; }
    int FocusedIndex() const { return focused_; }
    void SetSelected(int Index, bool Selected);
    void SetFocused(int Index) { focused_ = Index; }
    // The rows Rows are the selected ones, and Focused the focused one.
    void SetSelection(const std::vector<int>& Rows, int Focused);

    // No rows at all; the activity panel is emptied.
    void ClearRemoteList();
    // Fills the rows from the lines of a listing (FoldersOnly: files left out).
    void FillRemoteList(const QStringList& Lines, bool FoldersOnly);
    // Fills the rows from a listing file; false when the file does not exist.
    bool LoadListingFile(const QString& FileName);
    // ".." first, the folders in listing order, the files stably sorted by Column (0 name, 1 size,
    // 2 type, 3 modified), descending unless Ascending.
    void SortRemoteList(int Column, bool Ascending);
    // The order SortRemoteList uses: true when A stands before B.
    static bool CompareRemoteItems(const TRemoteRow& A, const TRemoteRow& B, int Column, bool Ascending);

    // The caption of the focused row (else the first selected row) when it is a file; "" else.
    QString GetSelectedRemoteFile() const;
    // The size of a file row; 0 for a folder or a row without entry.
    static qint64 GetRemoteItemSize(const TRemoteRow& Row);
    // The date of a file row; now for a folder or a row without entry.
    static TDateTime GetRemoteItemDate(const TRemoteRow& Row);
    // The size of the row captioned Name; 0 when there is none.
    qint64 GetRemoteFileSize(const QString& Name) const;
    // The rows after the parent entry that are files.
    int CountFileItems() const;
    // The row captioned Name (with case); -1 when there is none.
    int IndexOfCaption(const QString& Name) const;
    // Takes away the row captioned Name, when there is one.
    void RemoveCaption(const QString& Name);
    // The row captioned OldName and its entry take the name NewName.
    void RenameCaption(const QString& OldName, const QString& NewName);
    // The entry of row Index takes the attribute text Attributes.
    void SetAttributes(int Index, const QString& Attributes);

    // Adds the selected rows to Queue as Prefix + caption (folders with a trailing "/", links
    // marked with the target their line names, files with their size and date), emptied
    // first when Clear. With fewer than two selected rows, the focused row (else the selected
    // one) is taken. The parent entry never is.
    void CollectSelection(std::vector<TQueueEntry>& Queue, const QString& Prefix, bool Clear) const;
    // Adds every row but the parent entry, as CollectSelection does.
    void CollectAllItems(std::vector<TQueueEntry>& Queue, const QString& Prefix) const;

private:
    void AddParentRow();
    // Keeps Type once, with the texts of the entries shown; gives the kept one.
    const TRemoteRowType* KeepType(TRemoteRowType Type);
    // Fills the rows from the entries of Listing, taking them and their texts.
    void Fill(TListingFile& Listing, std::unique_ptr<TListingTexts> Texts, bool FoldersOnly);
    void Collect(std::vector<TQueueEntry>& Queue, const QString& Prefix, int Index) const;
    // After any change of the rows or their captions.
    void RowsChanged() { captionRowsValid_ = false; }
    void ClearSelection()
    {
        selected_.clear();
        focused_ = -1;
    }

    const TSessionListeners& listeners_;
    TSessionLog& log_;
    // The entries of the listing shown, as the listing made them, and the parent entry, with
    // their texts: the rows point to them.
    std::unique_ptr<TListingTexts> texts_;
    std::vector<TFtpDirInfo> entries_;
    std::optional<TFtpDirInfo> parentEntry_;
    std::vector<TRemoteRow> rows_;
    std::set<int> selected_;
    int focused_ = -1;
    // The first row of each caption, made when first asked after a change: a queue looks up each
    // of its files, which row by row would take time growing with the square of the folder's size.
    mutable QHash<QString, int> captionRows_;
    mutable bool captionRowsValid_ = false;
    // The types of the rows, each once (a set keeps its elements in place).
    std::set<TRemoteRowType> types_;
    // The parent entry's icon and the folders' type.
    TRemoteRowType folderType_;
};
