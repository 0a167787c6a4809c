// TListingTexts: the texts of a listing's entries, kept as the bytes the listing gave.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <vector>

// The text of bytes of a listing: decoded as the names of files are; ASCII (most of them) read straight.
QString ListingText(QByteArrayView Bytes);

// A long listing makes a great many entries: a text of its own for each of them would be a heap
// allocation, twice as many bytes as the listing held, and memory the system must clear first. So
// the names (and a link's line) are kept here one after another, as the listing's bytes, and made
// text only when asked for; the attribute texts, of which a listing repeats a few, are kept once
// each. An entry holds where its texts stand. The texts stay as long as this object, which the
// owner of the entries keeps beside them.
class TListingTexts {
public:
    TListingTexts();

    // Makes room for Bytes more bytes at once (a listing counts its texts before it adds them).
    void Reserve(qsizetype Bytes);
    // Keeps Bytes after the others; gives where they start. Raises std::bad_alloc past 4 GiB.
    quint32 Add(QByteArrayView Bytes);
    // The text of the Length bytes from Start, decoded as the names of files are.
    QString Text(quint32 Start, quint32 Length) const;

    // Keeps an attribute text; gives its number. Number 0 is the empty text.
    quint32 AddAttributes(const QString& Text);
    const QString& Attributes(quint32 Number) const { return attributes_[Number]; }

private:
    std::vector<char> bytes_;
    std::vector<QString> attributes_;
};
