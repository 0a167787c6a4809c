// The encodings of a document's bytes and the sniffer that tells them apart.
#include "editor/document/text_encoding.h"

#include "platform/rtl/ansi_codec.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>

QString EncodingName(TTextEncoding Encoding)
{
    return Encoding == TTextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

std::string EncodeText(const QString& Text, TTextEncoding Encoding)
{
    return (Encoding == TTextEncoding::Utf8 ? Text.toUtf8() : EncodeAnsi(Text)).toStdString();
}

QString DecodeText(std::string_view Bytes, TTextEncoding Encoding)
{
    const QByteArray bytes(Bytes.data(), qsizetype(Bytes.size()));
    return Encoding == TTextEncoding::Utf8 ? QString::fromUtf8(bytes) : DecodeAnsi(bytes);
}

void TEncodingSniffer::Feed(std::string_view Block)
{
    if (!valid_)
        return;
    for (const char c : Block) {
        if (fed_ < 3)
            byteOrderMark_ = (fed_ == 0 || byteOrderMark_) && static_cast<unsigned char>(c) == "\xEF\xBB\xBF"[fed_];
        ++fed_;
        FeedByte(static_cast<unsigned char>(c));
        if (!valid_)
            return;
    }
    if (!declared_)
        LookForDeclaration(Block);
}

TTextEncoding TEncodingSniffer::Verdict() const
{
    const bool utf8 = valid_ && owed_ == 0 && (multiByte_ || declared_ || (byteOrderMark_ && fed_ >= 3));
    return utf8 ? TTextEncoding::Utf8 : TTextEncoding::Windows1252;
}

void TEncodingSniffer::FeedByte(unsigned char Byte)
{
    if (owed_ > 0) {
        valid_ = Byte >= low_ && Byte <= high_;
        low_ = 0x80;
        high_ = 0xBF;
        --owed_;
        return;
    }
    if (Byte < 0x80)
        return;
    multiByte_ = true;
    if (Byte >= 0xC2 && Byte <= 0xDF) {
        owed_ = 1;
    } else if (Byte >= 0xE0 && Byte <= 0xEF) {
        owed_ = 2;
        if (Byte == 0xE0)
            low_ = 0xA0;
        else if (Byte == 0xED)
            high_ = 0x9F;
    } else if (Byte >= 0xF0 && Byte <= 0xF4) {
        owed_ = 3;
        if (Byte == 0xF0)
            low_ = 0x90;
        else if (Byte == 0xF4)
            high_ = 0x8F;
    } else {
        valid_ = false;
    }
}

namespace {

bool IsDeclarationBlank(char C)
{
    return C == ' ' || (C >= '\t' && C <= '\r');
}

char LowerAscii(char C)
{
    return C >= 'A' && C <= 'Z' ? char(C + ('a' - 'A')) : C;
}

// Whether Text holds at At: blanks, "=", blanks, an optional quote, blanks and "utf-8" or "utf8"
// in any case. (Another blank than an ASCII one could only stand there in bytes that are no valid
// UTF-8, which decide the verdict anyway.)
bool DeclaresUtf8After(std::string_view Text, std::size_t At)
{
    const auto skipBlanks = [&] {
        while (At < Text.size() && IsDeclarationBlank(Text[At]))
            ++At;
    };
    const auto take = [&](char C) {
        if (At < Text.size() && LowerAscii(Text[At]) == C) {
            ++At;
            return true;
        }
        return false;
    };
    skipBlanks();
    if (!take('='))
        return false;
    skipBlanks();
    if (!take('"'))
        take('\'');
    skipBlanks();
    if (!take('u') || !take('t') || !take('f'))
        return false;
    take('-');
    return take('8');
}

// The place of "charset", in any case, in Text from From on; npos when there is none. The search
// compares the word's last letter first and skips ahead as far as the character there allows
// (Horspool's rule), so a page is read a few bytes at a time.
std::size_t FindCharsetWord(std::string_view Text, std::size_t From)
{
    static constexpr std::string_view Word = "charset";
    static const std::array<std::uint8_t, 256> skip = [] {
        std::array<std::uint8_t, 256> table;
        table.fill(std::uint8_t(Word.size()));
        for (std::size_t i = 0; i + 1 < Word.size(); ++i) {
            const auto distance = std::uint8_t(Word.size() - 1 - i);
            table[static_cast<unsigned char>(Word[i])] = distance;
            table[static_cast<unsigned char>(Word[i] - 'a' + 'A')] = distance;
        }
        return table;
    }();
    for (std::size_t at = From; at + Word.size() <= Text.size();) {
        const char last = Text[at + Word.size() - 1];
        if (LowerAscii(last) == Word.back()) {
            std::size_t i = 0;
            while (i + 1 < Word.size() && LowerAscii(Text[at + i]) == Word[i])
                ++i;
            if (i + 1 == Word.size())
                return at;
        }
        at += skip[static_cast<unsigned char>(last)];
    }
    return std::string_view::npos;
}

bool DeclaresUtf8(std::string_view Text, std::size_t From = 0)
{
    for (std::size_t at = FindCharsetWord(Text, From); at != std::string_view::npos;
         at = FindCharsetWord(Text, at + 1)) {
        if (DeclaresUtf8After(Text, at + 7))
            return true;
    }
    return false;
}

} // namespace

// "charset=utf-8" as a meta tag or a Content-Type writes it, in any case, with blanks and a quote
// allowed after the "=". A declaration that starts in the last bytes of the block before is read
// across the two blocks.
void TEncodingSniffer::LookForDeclaration(std::string_view Block)
{
    constexpr std::size_t TailLength = 32;
    std::string seam = tail_;
    seam.append(Block.substr(0, std::min(Block.size(), std::size_t(6))));
    const std::size_t seamWord = FindCharsetWord(seam, 0);
    if (seamWord != std::string_view::npos && seamWord < tail_.size())
        declared_ = DeclaresUtf8(tail_ + std::string(Block), seamWord);
    else
        declared_ = DeclaresUtf8(Block);
    if (Block.size() >= TailLength)
        tail_.assign(Block.substr(Block.size() - TailLength));
    else
        tail_ = (tail_ + std::string(Block)).substr(std::max(tail_.size() + Block.size(), TailLength) - TailLength);
}
