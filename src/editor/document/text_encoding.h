// The byte encoding of a document's text (the editor's own Windows-1252 code page, or UTF-8), told
// from a file's bytes while they load, and text turned into the one or the other.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// Either way the editor keeps and shows one byte a character: a UTF-8 page shows each byte of a
// multi-byte character as its own character, and text put into it is stored as UTF-8 bytes.
enum class TTextEncoding { Windows1252, Utf8 };

// The name the status bar shows: "Windows-1252" or "UTF-8".
QString EncodingName(TTextEncoding Encoding);
// Text as a document's bytes: UTF-8, or one byte a character of the code page (a character the
// code page lacks becomes "?").
std::string EncodeText(const QString& Text, TTextEncoding Encoding);
// A document's bytes as text (in UTF-8, a byte of no valid sequence becomes U+FFFD).
QString DecodeText(std::string_view Bytes, TTextEncoding Encoding);

// Tells a file's encoding from its bytes, fed block by block as they are read: UTF-8 when all of
// them are valid UTF-8 and they hold a multi-byte sequence, start with the byte-order mark or
// declare "charset=utf-8"; else Windows-1252.
class TEncodingSniffer {
public:
    void Feed(std::string_view Block);
    TTextEncoding Verdict() const;

private:
    void FeedByte(unsigned char Byte);
    void LookForDeclaration(std::string_view Block);

    bool valid_ = true;
    bool multiByte_ = false;
    bool declared_ = false;
    bool byteOrderMark_ = false;
    std::size_t fed_ = 0;
    // The continuation bytes still owed by the sequence that is open, and the range the next one
    // must fall in (narrower after some lead bytes, to refuse overlong forms and surrogates).
    int owed_ = 0;
    unsigned char low_ = 0x80;
    unsigned char high_ = 0xBF;
    // The last bytes of the previous block, so that a declaration cut by a block is found.
    std::string tail_;
};
