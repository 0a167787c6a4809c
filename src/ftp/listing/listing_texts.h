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
// the names and the lines of links are kept here one after another, as the listing's bytes, and
// made text only when asked for; a link's name is a part of its line, kept once. The attribute
// texts, of which a listing repeats a few, are kept once each. An entry holds where its texts
// stand. The texts stay as long as this object, which the owner of the entries keeps beside them.
class TListingTexts {
public:
    TListingTexts();

    // Makes room for Bytes more bytes at once (a listing counts its texts before it adds them).
    void Reserve(qsizetype Bytes);
    // Keeps Bytes after the others; gives where they start. Raises std::bad_alloc past 4 GiB.
    quint32 Add(QByteArrayView Bytes);
    // The text of the Length bytes from Start, decoded as the names of files are.
    QString Text(quint32 Start, quint32 Length) const;

    // Keeps a link's listing line, of which the bytes from NameStart on begin the link's name;
    // gives the number of the link. Raises std::bad_alloc past 4 GiB of texts.
    quint32 AddLink(QByteArrayView Line, qsizetype NameStart);
    // Keeps a renamed link: the line of link Number (which stays as it is) with the name kept at
    // NameStart; gives the number of the new link.
    quint32 AddRenamedLink(quint32 Number, quint32 NameStart);
    // Where the name of link Number starts among the texts.
    quint32 LinkNameStart(quint32 Number) const { return links_[Number].NameStart; }
    // The text of link Number's line.
    QString LinkLine(quint32 Number) const;

    // Keeps an attribute text; gives its number, which stays below 2^31 (past them it raises
    // std::bad_alloc). Number 0 is the empty text.
    quint32 AddAttributes(const QString& Text);
    const QString& Attributes(quint32 Number) const { return attributes_[Number]; }

private:
    // A link's line, and where its name starts: inside the line, or elsewhere once renamed.
    struct TLink {
        quint32 LineStart;
        quint32 LineLength;
        quint32 NameStart;
    };

    // Keeps Link; gives its number.
    quint32 KeepLink(const TLink& Link);

    std::vector<char> bytes_;
    std::vector<TLink> links_;
    std::vector<QString> attributes_;
};
