// Format and FloatToStrF: specifier parsing, integer texts and decimal rounding of floating-point
// numbers.
#include "platform/rtl/format.h"

#include "platform/rtl/format_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// The decimal digits of a finite, non-negative number: Value = 0.D1D2D3... x 10^Exponent.
struct TDecimal {
    QString Digits; // no leading zeros; empty for zero
    int Exponent = 0;
};

// For 123.5, to_chars writes "1.2350000000000000e+02". Dropping the point and the trailing zeros
// gives Digits "1235", and Exponent is 2 + 1 = 3, since the digits are read as following the
// point.
TDecimal ToDecimal(double value)
{
    TDecimal d;
    if (value == 0)
        return d;
    // 17 significant digits, which give a double exactly, written without the C library's locale
    // (whose decimal separator the program's own numbers must not take).
    char buffer[32];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16);
    const QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    const qsizetype e = text.indexOf(u'e');
    d.Digits = text.left(e).remove(u'.');
    d.Exponent = text.mid(e + 1).toInt() + 1;
    while (d.Digits.endsWith(u'0'))
        d.Digits.chop(1);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit that follows.
void RoundDigits(TDecimal& d, int keep)
{
    if (keep >= d.Digits.size())
        return;
    if (keep < 0) {
        d.Digits.clear();
        return;
    }
    // With keep 0 the first digit alone decides: "6" at Exponent -2 (0.006) becomes "1" at
    // Exponent -1, that is 0.01.
    const bool up = d.Digits[keep] >= u'5';
    d.Digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        // Carry example: "1995" kept to 3 becomes "199", then "200", and trimming the trailing
        // zeros leaves "2" at the same Exponent.
        while (i >= 0 && d.Digits[i] == u'9')
            d.Digits[i--] = u'0';
        if (i >= 0) {
            d.Digits[i] = QChar(d.Digits[i].unicode() + 1);
        } else {
            // All nines carry out: 0.999 rounded to two digits becomes "1" with Exponent 1, that
            // is 1.
            d.Digits.prepend(u'1');
            ++d.Exponent;
        }
    }
    while (d.Digits.endsWith(u'0'))
        d.Digits.chop(1);
}

QChar DigitAt(const TDecimal& d, int i)
{
    // Positions before or after the stored digits read as zeros: Digits "123" at Exponent -2, read
    // from position -2, give "00123", the decimals of 0.00123.
    return i >= 0 && i < d.Digits.size() ? d.Digits[i] : QChar(u'0');
}

QString GroupThousands(const QString& integer)
{
    const QChar separator = FormatSettings.ThousandSeparator;
    if (separator.isNull())
        return integer;
    QString out;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" gets one before the 2 and one before the 5.
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out += separator;
        out += integer[i];
    }
    return out;
}

QString FixedText(const TDecimal& d, int decimals, bool grouped)
{
    QString integer;
    // Takes the first Exponent digits, padded with zeros: "15" at Exponent 3 gives "150". At
    // Exponent 0 or below the result stays empty and becomes "0".
    for (int i = 0; i < d.Exponent; ++i)
        integer += DigitAt(d, i);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    QString out = grouped ? GroupThousands(integer) : integer;
    if (decimals > 0) {
        out += FormatSettings.DecimalSeparator;
        for (int i = 0; i < decimals; ++i)
            out += DigitAt(d, d.Exponent + i);
    }
    return out;
}

QString ExponentText(const TDecimal& d, int minDigits)
{
    QString out = d.Digits.left(1);
    if (d.Digits.size() > 1)
        out += FormatSettings.DecimalSeparator + d.Digits.mid(1);
    // One digit goes before the point, so the written exponent is one less: "12345" at Exponent 6
    // gives "1.2345E5", or E05 with minDigits 2.
    const int exponent = d.Exponent - 1;
    out += u'E';
    if (exponent < 0)
        out += u'-';
    out += QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
    return out;
}

[[noreturn]] void InvalidFormat(const QString& fmt)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
}

QString IntegerText(const TFormatArg& arg, int base, bool asUnsigned, int precision)
{
    const int bits = arg.bits();
    // Only a signed argument under %d prints a sign. %u and %x mask the value to the argument's
    // bits, so -1 with 32 bits under %x gives "ffffffff".
    const bool negative = !asUnsigned && arg.kind() == TFormatArg::Integer && arg.integer() < 0;
    std::uint64_t magnitude = std::uint64_t(arg.integer());
    // Negating in unsigned arithmetic also works for the most negative 64-bit value.
    if (negative)
        magnitude = 0 - magnitude;
    else if (bits < 64)
        magnitude &= (std::uint64_t(1) << bits) - 1;
    QString digits = QString::number(qulonglong(magnitude), base);
    // %.5d of 42 gives "00042"; the sign goes before the padding.
    if (precision > digits.size())
        digits = digits.rightJustified(precision, u'0');
    return negative ? u'-' + digits : digits;
}

// Reads a decimal number of a specifier; -1 when there is none.
int ReadCount(const QString& fmt, qsizetype& i)
{
    int value = -1;
    while (i < fmt.size() && fmt[i].isDigit()) {
        // std::max turns the starting -1 into 0 at the first digit. Counts over 100000 are refused
        // before int can overflow.
        value = std::max(value, 0) * 10 + fmt[i].digitValue();
        if (value > 100000)
            InvalidFormat(fmt);
        ++i;
    }
    return value;
}

} // namespace

QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Precision is capped at 17 significant digits, which is all that ToDecimal gives.
    Precision = std::clamp(Precision, 1, 17);
    Digits = std::max(Digits, 0);
    TDecimal d = ToDecimal(std::fabs(Value));
    QString text;
    if (Format == ffGeneral) {
        // General format rounds to Precision significant digits: 1234567 at Precision 4 rounds to
        // "1235" at Exponent 7, which exceeds 4, so it becomes "1.235E6". Values below 0.00001
        // also take the exponent form.
        RoundDigits(d, Precision);
        if (d.Digits.isEmpty())
            text = QStringLiteral("0");
        else if (d.Exponent > Precision || d.Exponent < -4)
            text = ExponentText(d, Digits);
        else
            text = FixedText(d, std::max<int>(d.Digits.size() - d.Exponent, 0), false);
    } else {
        // Keeps the integer digits plus the requested decimals, at most Precision: 3.14159 with 2
        // decimals keeps 3 digits, "314". 0.0004 keeps -1 digits and becomes 0.00.
        RoundDigits(d, std::min(Precision, d.Exponent + Digits));
        if (d.Exponent > Precision)
            text = ExponentText(d, 0);
        else
            text = FixedText(d, Digits, Format == ffNumber);
    }
    // No minus sign when every digit rounded away, so -0.001 with 2 decimals gives "0.00".
    return Value < 0 && !d.Digits.isEmpty() ? u'-' + text : text;
}

QString Format(const QString& Fmt, std::initializer_list<TFormatArg> Args)
{
    QString out;
    // Each specifier takes the next argument in order; arguments left over are ignored.
    auto next = Args.begin();
    for (qsizetype i = 0; i < Fmt.size(); ++i) {
        if (Fmt[i] != u'%') {
            out += Fmt[i];
            continue;
        }
        if (++i >= Fmt.size())
            InvalidFormat(Fmt);
        if (Fmt[i] == u'%') {
            out += u'%';
            continue;
        }
        const bool left = Fmt[i] == u'-';
        if (left)
            ++i;
        const int width = ReadCount(Fmt, i);
        int precision = -1;
        if (i < Fmt.size() && Fmt[i] == u'.') {
            ++i;
            // A point without digits, as in "%.d", means precision 0.
            precision = std::max(ReadCount(Fmt, i), 0);
        }
        if (i >= Fmt.size())
            InvalidFormat(Fmt);
        const char16_t type = Fmt[i].toLower().unicode();
        if (next == Args.end())
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(Fmt));
        const TFormatArg& arg = *next++;
        const bool integer = arg.kind() == TFormatArg::Integer || arg.kind() == TFormatArg::Unsigned;
        QString text;
        switch (type) {
        case u'd':
        case u'u':
        case u'x':
            if (!integer)
                InvalidFormat(Fmt);
            text = IntegerText(arg, type == u'x' ? 16 : 10, type != u'd', precision);
            break;
        case u's':
            if (arg.kind() != TFormatArg::Text)
                InvalidFormat(Fmt);
            text = precision >= 0 ? arg.text().left(precision) : arg.text();
            break;
        case u'f':
        case u'n':
            if (arg.kind() != TFormatArg::Float)
                InvalidFormat(Fmt);
            // Uses 17 significant digits; without a precision, 2 decimals.
            text = FloatToStrF(arg.floating(), type == u'n' ? ffNumber : ffFixed, 17,
                               precision >= 0 ? precision : 2);
            break;
        default: InvalidFormat(Fmt);
        }
        // Width only pads with blanks; it never cuts the text.
        if (width > text.size())
            text = left ? text.leftJustified(width, u' ') : text.rightJustified(width, u' ');
        out += text;
    }
    return out;
}
