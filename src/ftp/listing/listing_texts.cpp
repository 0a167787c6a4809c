// TListingTexts.
#include "ftp/listing/listing_texts.h"

#include "platform/system/huge_pages.h"
#include "platform/system/name_encoding.h"

#include <algorithm>
#include <limits>
#include <new>

QString ListingText(QByteArrayView Bytes)
{
    const bool ascii = std::all_of(Bytes.begin(), Bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? QString::fromLatin1(Bytes) : DecodeName(Bytes.toByteArray());
}

TListingTexts::TListingTexts() : attributes_(1) {}

void TListingTexts::Reserve(qsizetype Bytes)
{
    const std::size_t before = bytes_.capacity();
    bytes_.reserve(bytes_.size() + std::size_t(Bytes));
    // The texts of a long listing are a good part of its memory: their first touch takes a page
    // fault for every 2 MiB instead of every 4 KiB.
    if (bytes_.capacity() != before)
        AdviseHugePages(bytes_.data(), bytes_.capacity());
}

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

quint32 TListingTexts::AddAttributes(const QString& Text)
{
    if (Text.isEmpty())
        return 0;
    attributes_.push_back(Text);
    return quint32(attributes_.size() - 1);
}
