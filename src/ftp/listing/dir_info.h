// TFtpDirInfo: one remote directory entry, attached to its row in the remote list.
#pragma once

#include "platform/rtl/date_time.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class TListingTexts;

// An entry is a small value read once from its listing line: a long listing makes a great many of
// them. It holds numbers (the size read from the size field, so that showing or sorting a million
// rows parses nothing) and where its texts stand among the listing's texts, which decode them when
// they are asked for. The texts must outlive the entry.
class TFtpDirInfo {
public:
    // An entry whose name is the text of NameBytes; a link keeps its line (LineBytes, its target
    // following " -> "), other entries pass none.
    TFtpDirInfo(TListingTexts& Texts, QByteArrayView NameBytes, QByteArrayView LineBytes, quint32 Attributes);

    // Given by the remote list: the row's kind (its icon, 1999 for the parent entry).
    int Kind = 0;
    // The size field as a byte count; 0 when the listing gave none or no number.
    qint64 Size = 0;
    // The date read from the listing's date text; 0 when it could not be read.
    TDateTime DateTime = 0;

    QString Name() const;
    void SetName(const QString& Name);
    // The listing's attribute field ("drwxr-xr-x"; "d" or "-" for DOS lines).
    QString Attributes() const;
    void SetAttributes(const QString& Attributes);
    // A link's listing line; empty for other entries.
    QString Line() const;

    // True for folders ("d") and links ("l"), which are shown as folders.
    bool IsDirectory() const;

private:
    TListingTexts* texts_;
    quint32 attributes_;
    quint32 nameStart_;
    quint32 nameLength_;
    quint32 lineStart_;
    quint32 lineLength_;
};
