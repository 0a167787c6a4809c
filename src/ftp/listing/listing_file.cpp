// TListingFile: a listing file split into lines as bytes, and the entries made of them.
#include "ftp/listing/listing_file.h"

#include "ftp/listing/listing_date.h"
#include "ftp/listing/listing_format.h"
#include "ftp/listing/listing_line_fields.h"
#include "ftp/listing/listing_texts.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/system/huge_pages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The first CR or LF in [From, End), or End: sixteen bytes at a time where the processor can.
const char* FindLineEnd(const char* From, const char* End)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; End - From >= 16; From += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        if (found != 0)
            return From + std::countr_zero(unsigned(found));
    }
#endif
    while (From < End && *From != '\r' && *From != '\n')
        ++From;
    return From;
}

// The lines of a stream, read in blocks into one buffer (no more memory is touched for a long
// listing than for a short one). A line ends at CR LF, LF or CR; the last one may have no end.
// Only a line longer than a block makes the buffer grow.
class TLineReader {
public:
    explicit TLineReader(TStream& Stream) : stream_(Stream), buffer_(BlockSize) {}

    // The next line without its end, valid until the next call; false after the last line.
    bool Next(QByteArrayView& Line)
    {
        for (;;) {
            const char* begin = buffer_.data() + start_;
            const char* end = buffer_.data() + end_;
            const char* lineEnd = FindLineEnd(begin, end);
            // A CR at the end of the buffer may be followed by the LF of the next block.
            if (lineEnd + (lineEnd < end && *lineEnd == '\r' ? 1 : 0) >= end && !ended_) {
                Refill();
                continue;
            }
            if (lineEnd == end && begin == end)
                return false;
            Line = QByteArrayView(begin, lineEnd - begin);
            start_ = lineEnd - buffer_.data();
            if (lineEnd < end)
                start_ += lineEnd[0] == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1;
            return true;
        }
    }

private:
    static constexpr qsizetype BlockSize = 256 * 1024;

    void Refill()
    {
        std::memmove(buffer_.data(), buffer_.data() + start_, size_t(end_ - start_));
        end_ -= start_;
        start_ = 0;
        if (end_ == qsizetype(buffer_.size()))
            buffer_.resize(buffer_.size() * 2);
        const std::int64_t n = stream_.Read(buffer_.data() + end_, std::int64_t(buffer_.size()) - end_);
        ended_ = n <= 0;
        end_ += qsizetype(std::max<std::int64_t>(n, 0));
    }

    TStream& stream_;
    std::vector<char> buffer_;
    qsizetype start_ = 0;
    qsizetype end_ = 0;
    bool ended_ = false;
};

// A size field as a byte count, read as a number is read from text (blanks around it, a sign);
// 0 when it is empty or no number. A field of digits alone, as nearly every size is, is read here.
qint64 SizeOf(QByteArrayView Field)
{
    constexpr qsizetype MostDigitsRead = 18; // fewer than fill a qint64
    qint64 size = 0;
    if (Field.size() > MostDigitsRead)
        return Field.toLongLong();
    for (const char c : Field) {
        if (c < '0' || c > '9')
            return Field.toLongLong();
        size = size * 10 + (c - '0');
    }
    return size;
}

// The fewest bytes of a line that makes an entry, with its line end: an Apple WebStar folder line
// ("d f 2 J 1 1 n") has 13 characters, the lines of the other layouts more.
constexpr std::int64_t ShortestEntryLine = 14;
// The bytes of a usual line, by which the number of lines is guessed ahead.
constexpr std::int64_t TypicalLineBytes = 64;

// Makes the entries of a listing's lines, their texts kept in Texts. Listings repeat a few
// attribute texts and many dates: each distinct text is decoded once and kept once, each date text
// read once.
class TEntryMaker {
public:
    TEntryMaker(TListingTexts& Texts, TListingFormat Format, TDateTime CurrentTime, qsizetype ExpectedLines)
        : texts_(Texts), format_(Format), now_(CurrentTime),
          dates_(std::bit_ceil(
              size_t(std::clamp<qsizetype>(ExpectedLines / 32, MinimumDateSlots, MaximumDateSlots))))
    {
    }

    // Makes the entry of Line, a line that makes one, split into Fields.
    void Add(QByteArrayView Line, const TListingLineFields& fields, std::vector<TFtpDirInfo>& Entries)
    {
        const bool link = fields.Attributes.End > fields.Attributes.Start && Line[fields.Attributes.Start] == 'l';
        const qsizetype nameLength = fields.EntryName.End - fields.EntryName.Start;
        TFtpDirInfo& entry =
            link ? Entries.emplace_back(texts_, Line, fields.EntryName.Start, nameLength, Attributes(Line, fields))
                 : Entries.emplace_back(texts_, Line.sliced(fields.EntryName.Start, nameLength), Attributes(Line, fields));
        entry.Size = SizeOf(Line.sliced(fields.Size.Start, fields.Size.End - fields.Size.Start));
        entry.DateTime = Date(Line, fields);
    }

private:
    static constexpr int AttributesKept = 8;
    // The dates are kept in pairs of slots (a power of two of them), more for a longer listing.
    static constexpr qsizetype MinimumDateSlots = 64;
    static constexpr qsizetype MaximumDateSlots = 4096;
    static constexpr qsizetype DateKeyLength = 32;

    // A date text of up to DateKeyLength bytes, the rest of them zero, to hash and compare a word
    // at a time.
    struct TDateKey {
        std::array<std::uint64_t, DateKeyLength / 8> words{};
        qsizetype length = -1;

        // Word by word: a listing compares a key or two a line, and a call to memcmp for each
        // costs more than the comparison.
        bool operator==(const TDateKey& Other) const
        {
            bool same = length == Other.length;
            for (std::size_t i = 0; i < words.size(); ++i)
                same &= words[i] == Other.words[i];
            return same;
        }
        char* Bytes() { return reinterpret_cast<char*>(words.data()); }
    };

    struct TDateSlot {
        TDateKey key;
        TDateTime value = 0;
    };

    // The number of the line's attribute text in the texts: the field, or for DOS lines "d" or
    // "-" by the line's kind. The last few texts are looked up by their bytes, the one found last
    // first: lines of one kind tend to follow each other.
    quint32 Attributes(QByteArrayView line, const TListingLineFields& fields)
    {
        const char kind[] = {fields.Kind};
        const QByteArrayView text =
            fields.Attributes.End > fields.Attributes.Start
                ? line.sliced(fields.Attributes.Start, fields.Attributes.End - fields.Attributes.Start)
                : QByteArrayView(kind, fields.Kind == 0 ? 0 : 1);
        // Texts are short: a call to compare them would cost more than the look at their bytes.
        const auto holds = [&](const QByteArray& bytes) {
            if (bytes.size() != text.size())
                return false;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (bytes[i] != text[i])
                    return false;
            }
            return true;
        };
        if (lastAttributes_ < attributes_.size() && holds(attributes_[lastAttributes_].first))
            return attributes_[lastAttributes_].second;
        for (std::size_t i = 0; i < attributes_.size(); ++i) {
            if (holds(attributes_[i].first)) {
                lastAttributes_ = i;
                return attributes_[i].second;
            }
        }
        const std::pair<QByteArray, quint32> kept{text.toByteArray(), texts_.AddAttributes(ListingText(text))};
        if (attributes_.size() < AttributesKept) {
            lastAttributes_ = attributes_.size();
            attributes_.push_back(kept);
        } else {
            lastAttributes_ = std::size_t(nextAttributes_++ % AttributesKept);
            attributes_[lastAttributes_] = kept;
        }
        return kept.second;
    }

    // The date columns joined with single blanks, as bytes; read as text only when the pair of
    // slots its hash chooses does not hold it yet (it then takes the first, the older the second).
    // DOS dates of the usual form are read straight from the bytes: that costs less than the
    // lookup, and a listing with many different times would miss the slots.
    TDateTime Date(QByteArrayView line, const TListingLineFields& fields)
    {
        if (format_ == lfDos && fields.DateCount == 2) {
            const auto column = [&](TListingSpan span) { return line.sliced(span.Start, span.End - span.Start); };
            TDateTime date;
            if (ReadUsualDosDate(column(fields.Date[0]), column(fields.Date[1]), date))
                return date;
        }
        TDateKey key;
        key.length = 0;
        for (int i = 0; i < fields.DateCount; ++i) {
            const TListingSpan span = fields.Date[i];
            key.length += (i > 0 ? 1 : 0) + span.End - span.Start;
            if (key.length > DateKeyLength) {
                JoinListingDate(line, fields, date_);
                return ParseListingDate(QStringView(date_.constData(), date_.size()), now_);
            }
            char* at = key.Bytes() + key.length - (span.End - span.Start);
            if (i > 0)
                at[-1] = ' ';
            std::memcpy(at, line.data() + span.Start, size_t(span.End - span.Start));
        }
        // Only the top bits of a product depend on every bit of what was multiplied: they choose.
        std::uint64_t hash = 0;
        for (const std::uint64_t word : key.words)
            hash = (hash ^ word) * 0x9e3779b97f4a7c15u;
        const int pairBits = std::countr_zero(dates_.size()) - 1;
        TDateSlot* pair = &dates_[size_t(hash >> (64 - pairBits)) * 2];
        if (pair[0].key == key)
            return pair[0].value;
        if (pair[1].key == key)
            return pair[1].value;
        pair[1] = pair[0];
        pair[0].key = key;
        date_.clear();
        for (qsizetype i = 0; i < key.length; ++i)
            date_.append(QChar(ListingUnit(key.Bytes()[i])));
        pair[0].value = ParseListingDate(QStringView(date_.constData(), date_.size()), now_);
        return pair[0].value;
    }

    TListingTexts& texts_;
    const TListingFormat format_;
    const TDateTime now_;
    std::vector<std::pair<QByteArray, quint32>> attributes_;
    int nextAttributes_ = 0;
    std::size_t lastAttributes_ = 0;
    std::vector<TDateSlot> dates_;
    QVarLengthArray<QChar, 64> date_;
};

} // namespace

TListingFile::TListingFile() = default;
TListingFile::~TListingFile() = default;

void TListingFile::LoadFromFile(const QString& FileName, TListingTexts& Texts, TDateTime CurrentTime,
                                TListingFormat Format)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream, Texts, CurrentTime, Format);
}

void TListingFile::LoadFromStream(TStream& Stream, TListingTexts& Texts, TDateTime CurrentTime, TListingFormat Format)
{
    entries_.clear();
    leftOut_.clear();
    firstLines_.Clear();
    lineCount_ = 0;
    format_ = lfUnknown;
    const std::int64_t bytes = std::max<std::int64_t>(Stream.Size() - Stream.Position(), 0);
    TLineReader reader(Stream);

    // The first lines judge the format; they are then read like the others.
    std::vector<QByteArray> first;
    QByteArrayView line;
    bool more = true;
    while (int(first.size()) < ListingLinesExamined && (more = reader.Next(line))) {
        first.push_back(line.toByteArray());
        firstLines_.Add(ListingText(line));
    }
    format_ = Format == lfUnknown ? DetectListingFormat(firstLines_) : Format;
    if (format_ == lfUnknown) {
        lineCount_ = int(first.size());
        return;
    }
    // Room for as many entries as the bytes could hold and for all their texts, taken at once
    // (memory is given only where it is written, and never moved as the entries grow). The entries
    // of a long listing are most of its memory: their first touch takes a page fault for every
    // 2 MiB instead of every 4 KiB.
    entries_.reserve(std::size_t(bytes / ShortestEntryLine) + 1);
    AdviseHugePages(entries_.data(), entries_.capacity() * sizeof(TFtpDirInfo));
    Texts.Reserve(qsizetype(bytes));
    TEntryMaker maker(Texts, format_, CurrentTime, qsizetype(bytes / TypicalLineBytes));
    const auto read = [&](QByteArrayView text) {
        const TListingLineFields fields = SplitListingLine(text, format_);
        if (fields.MakesEntry)
            maker.Add(text, fields, entries_);
        else if (fields.UnsafeName)
            leftOut_.append(ListingText(text.sliced(fields.EntryName.Start, fields.EntryName.End - fields.EntryName.Start)));
        ++lineCount_;
    };
    for (const QByteArray& text : first)
        read(text);
    while (more && reader.Next(line))
        read(line);
}
