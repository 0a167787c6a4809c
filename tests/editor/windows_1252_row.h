// The characters of bytes 0x80..0x9F in the editor's code page, Windows-1252 (its five undefined
// bytes stand for the control characters of the same number), written out here so that tests
// check the conversions against the code page itself.
#pragma once

#include <QByteArray>
#include <QString>

inline QString Windows1252Row()
{
    return QStringLiteral("\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D"
                          "\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
                          "\u0153\u009D\u017E\u0178");
}

// Bytes 0x80..0x9F, in order.
inline QByteArray Windows1252RowBytes()
{
    QByteArray bytes;
    for (int b = 0x80; b <= 0x9F; ++b)
        bytes.append(char(b));
    return bytes;
}
