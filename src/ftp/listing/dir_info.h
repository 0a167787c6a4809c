// TFtpDirInfo: one remote directory entry, attached to its row in the remote list.
#pragma once

#include "platform/rtl/date_time.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class TListingTexts;

// An entry is a small value read once from its listing line: a long listing makes a great many of
// them, so it holds no more than it must. It holds numbers (the size read from the size field, so
// that showing or sorting a million rows parses nothing) and where its texts stand among the
// listing's texts, which decode them when they are asked for. The entry holds no pointer to the
// texts: whoever keeps the entries keeps their texts beside them (they must outlive the entries)
// and passes them to every call that reads or changes a text.
class TFtpDirInfo {
public:
    // An entry whose name is the text of NameBytes.
    TFtpDirInfo(TListingTexts& Texts, QByteArrayView NameBytes, quint32 Attributes);
    // A link's entry, which keeps its listing line Line (its target following " -> "): the
    // NameLength bytes from NameStart in it are its name.
    TFtpDirInfo(TListingTexts& Texts, QByteArrayView Line, qsizetype NameStart, qsizetype NameLength,
                quint32 Attributes);

    // The size field as a byte count; 0 when the listing gave none or no number.
    qint64 Size = 0;
    // The date read from the listing's date text; 0 when it could not be read.
    TDateTime DateTime = 0;
    // Given by the remote list: the row's kind (its icon, 1999 for the parent entry).
    int Kind = 0;

    QString Name(const TListingTexts& Texts) const;
    void SetName(TListingTexts& Texts, const QString& Name);
    // The listing's attribute field ("drwxr-xr-x"; "d" or "-" for DOS lines).
    QString Attributes(const TListingTexts& Texts) const;
    void SetAttributes(TListingTexts& Texts, const QString& Attributes);
    // A link's listing line; empty for other entries.
    QString Line(const TListingTexts& Texts) const;

    // True for folders ("d") and links ("l"), which are shown as folders.
    bool IsDirectory(const TListingTexts& Texts) const;

private:
    // The number of the attribute text (the texts keep them below 2^31).
    quint32 attributes_ : 31;
    // A link: nameStart_ is the number of the link among the texts, which holds its line and
    // where its name starts.
    quint32 link_ : 1;
    quint32 nameStart_;
    quint32 nameLength_;
};
