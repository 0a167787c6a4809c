// The encodings of a document's bytes and the sniffer that tells them apart.
#include "editor/document/text_encoding.h"

#include "platform/rtl/ansi_codec.h"

#include <QByteArray>
#include <QRegularExpression>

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

// "charset=utf-8" as a meta tag or a Content-Type writes it, in any case, with blanks and a quote
// allowed after the "=".
void TEncodingSniffer::LookForDeclaration(std::string_view Block)
{
    static const QRegularExpression declaration(QStringLiteral("charset\\s*=\\s*[\"']?\\s*utf-?8"),
                                                QRegularExpression::CaseInsensitiveOption);
    constexpr std::size_t TailLength = 32;
    std::string text = tail_;
    text.append(Block);
    declared_ = declaration.match(QString::fromLatin1(text.data(), qsizetype(text.size()))).hasMatch();
    tail_ = text.substr(text.size() - std::min(text.size(), TailLength));
}
