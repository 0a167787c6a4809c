// Replacement texts and the compile error message.
#include "editor/search/replacement.h"

#include "editor/search/escapes.h"

#include "platform/rtl/ansi_codec.h"
#include "platform/rtl/resource_strings.h"

#include <algorithm>
#include <cctype>

// "%" and digits insert LoggedText(n) only for n from 1 to 255, so "%0" and "%300" insert nothing.
// The value is capped at 1000 while it is read, so long digit runs cannot overflow. "%" before any
// other character gives that character, so "%%" gives "%". A trailing "%" or "\" stays as it is.
// An escape that is not one character ends the expansion, returning the text so far.
std::string ExpandReplacement(std::string_view Replacement, const TLoggedText& LoggedText)
{
    std::string result;
    const std::size_t size = Replacement.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = Replacement[i++];
        if (c == '%') {
            if (i >= size) {
                result += '%';
            } else if (std::isdigit(static_cast<unsigned char>(Replacement[i]))) {
                int n = 0;
                while (i < size && std::isdigit(static_cast<unsigned char>(Replacement[i]))) {
                    n = std::min(n * 10 + (Replacement[i] - '0'), 1000);
                    ++i;
                }
                if (n >= 1 && n <= 255)
                    result += LoggedText(n);
            } else {
                result += Replacement[i++];
            }
        } else if (c == '\\') {
            if (i >= size) {
                result += '\\';
                break;
            }
            const TEscape escape = ReadEscape(Replacement, i, true);
            if (escape.Result != TEscapeResult::Char)
                return result;
            result += escape.Char;
        } else {
            result += c;
        }
    }
    return result;
}

// The pattern shows one character a byte, so that the mark stands under its column.
QString RegexErrorText(int Code, std::string_view Pattern, int Column)
{
    // Column counts from 1: column 3 puts two spaces before the caret, and column 0 or less puts
    // none.
    return LoadStr(Code) + QStringLiteral("\r\n") + DecodeAnsi(QByteArray(Pattern.data(), qsizetype(Pattern.size()))) + QStringLiteral("\r\n") +
           QString(std::max(Column - 1, 0), QLatin1Char(' ')) + QLatin1Char('^');
}
