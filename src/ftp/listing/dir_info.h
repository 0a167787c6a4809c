// TFtpDirInfo: one remote directory entry, attached to its row in the remote list.
#pragma once

#include "platform/rtl/date_time.h"

#include <QString>
#include <QtGlobal>

// An entry is a plain value, read once from its listing line: a long listing makes a great many of
// them, so it holds its name, the attribute text (shared by the entries that have the same one) and
// numbers, and no more. The size is a number, read from the size field when the entry is made, so
// that showing or sorting a million rows parses nothing.
struct TFtpDirInfo {
    // Given by the remote list: the row's kind (its icon, 1999 for the parent entry).
    int Kind = 0;
    // The size field as a byte count; 0 when the listing gave none or no number.
    qint64 Size = 0;
    // The date read from the listing's date text; 0 when it could not be read.
    TDateTime DateTime = 0;
    QString Name;
    QString Attributes;
    // A link's listing line: its target follows " -> ". Empty for other entries.
    QString Line;

    // True for folders ("d") and links ("l"), which are shown as folders.
    bool IsDirectory() const;
};
