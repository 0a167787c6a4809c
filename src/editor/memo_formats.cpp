// The "HTML Format" clipboard format of the editor.
#include "editor/memo_formats.h"

#include "platform/graphics/clipboard_format.h"
#include "platform/ole/cf_html.h"

#include <optional>

unsigned HtmlFormat()
{
    // The function-local static registers the name once, on the first call, and later calls return
    // the same id.
    static const unsigned format = win::RegisterClipboardFormat(QStringLiteral("HTML Format"));
    return format;
}

QByteArray HtmlAsDocumentText(const QByteArray& Block, TTextEncoding Encoding)
{
    const std::optional<QByteArray> html = win::HtmlOfCfHtml(Block);
    // A block without an HTML fragment gives an empty array.
    return html ? QByteArray::fromStdString(EncodeText(QString::fromUtf8(*html), Encoding)) : QByteArray();
}

QByteArray UpToNul(const QByteArray& Block)
{
    const qsizetype nul = Block.indexOf('\0');
    // A block that holds no NUL comes back whole.
    return nul < 0 ? Block : Block.left(nul);
}

QString WideUpToNul(const QByteArray& Block)
{
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(Block.constData()), Block.size() / 2);
    const qsizetype nul = text.indexOf(QChar(0));
    // Text with no NUL character is returned whole.
    return nul < 0 ? text : text.left(nul);
}
