// Clipboard formats and blocks for the OLE tests: a format registered by name, and the UTF-16 bytes
// of a text.
#pragma once

#include "platform/graphics/clipboard_format.h"
#include "platform/ole/types.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

inline win::CLIPFORMAT Named(const char* Name)
{
    return win::CLIPFORMAT(win::RegisterClipboardFormat(QLatin1String(Name)));
}

inline QByteArray Wide(const QString& Text)
{
    return QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
}
