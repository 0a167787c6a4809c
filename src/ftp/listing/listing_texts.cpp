// TListingTexts.
#include "ftp/listing/listing_texts.h"

#include "platform/system/huge_pages.h"
#include "platform/system/name_encoding.h"

#include <algorithm>
#include <limits>
#include <new>

// Only when every byte is below 0x80 is the text read straight with fromLatin1, which gives each
// byte as the character of the same code; an empty view passes that test too and gives an empty
// string. One byte of 0x80 or more sends the whole text to DecodeName.
QString ListingText(QByteArrayView Bytes)
{
    const bool ascii = std::all_of(Bytes.begin(), Bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? QString::fromLatin1(Bytes) : DecodeName(Bytes.toByteArray());
}

// attributes_ starts with one default QString, so number 0 stands for the empty text that
// AddAttributes gives without storing anything.
TListingTexts::TListingTexts() : attributes_(1) {}

// Room is asked for on top of the bytes already kept. The pages are advised again only when
// reserve moved the buffer, which the changed capacity shows.
void TListingTexts::Reserve(qsizetype Bytes)
{
    const std::size_t before = bytes_.capacity();
    bytes_.reserve(bytes_.size() + std::size_t(Bytes));
    // The texts of a long listing are a good part of its memory: their first touch takes a page
    // fault for every 2 MiB instead of every 4 KiB.
    if (bytes_.capacity() != before)
        AdviseHugePages(bytes_.data(), bytes_.capacity());
}

// Keeping the total within 32 bits makes every start, and every start plus length, fit the quint32
// an entry holds: 4294967290 bytes kept plus 10 more raises. The start given is the size before
// the insert.
quint32 TListingTexts::Add(QByteArrayView Bytes)
{
    if (bytes_.size() + std::size_t(Bytes.size()) > std::numeric_limits<quint32>::max())
        throw std::bad_alloc();
    const auto start = quint32(bytes_.size());
    bytes_.insert(bytes_.end(), Bytes.begin(), Bytes.end());
    return start;
}

QString TListingTexts::Text(quint32 Start, quint32 Length) const
{
    return ListingText(QByteArrayView(bytes_.data() + Start, qsizetype(Length)));
}

quint32 TListingTexts::AddLink(QByteArrayView Line, qsizetype NameStart)
{
    const quint32 start = Add(Line);
    return KeepLink({start, quint32(Line.size()), start + quint32(NameStart)});
}

// The link is copied before KeepLink grows links_, so a move of the vector cannot touch it; both
// links share the same line bytes.
quint32 TListingTexts::AddRenamedLink(quint32 Number, quint32 NameStart)
{
    TLink link = links_[Number];
    link.NameStart = NameStart;
    return KeepLink(link);
}

quint32 TListingTexts::KeepLink(const TLink& Link)
{
    if (links_.size() > std::numeric_limits<quint32>::max())
        throw std::bad_alloc();
    links_.push_back(Link);
    return quint32(links_.size() - 1);
}

QString TListingTexts::LinkLine(quint32 Number) const
{
    return Text(links_[Number].LineStart, links_[Number].LineLength);
}

// Every non-empty text gets a new number; no equal text already kept is looked for here.
quint32 TListingTexts::AddAttributes(const QString& Text)
{
    if (Text.isEmpty())
        return 0;
    if (attributes_.size() > std::numeric_limits<qint32>::max())
        throw std::bad_alloc();
    attributes_.push_back(Text);
    return quint32(attributes_.size() - 1);
}
