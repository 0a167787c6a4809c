// TClipboard over QClipboard and QMimeData.
#include "platform/graphics/clipboard.h"

#include "platform/graphics/graphic.h"
#include "platform/graphics/picture.h"
#include "platform/ole/mime_map.h"
#include "platform/ole/types.h"
#include "platform/rtl/ansi_codec.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Returns null when the application object is missing or is not a QGuiApplication, so every caller
// must handle having no clipboard.
QClipboard* SystemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The formats the map of clipboard formats and MIME types converts.
bool IsTextFormat(unsigned Format)
{
    // These formats are read through win::FormatOfMimeData rather than by looking up a single MIME
    // type; the HTML format is recognised by its registered name.
    return Format == win::CF_TEXT || Format == win::CF_UNICODETEXT ||
           Format == win::RegisterClipboardFormat(QStringLiteral("HTML Format"));
}

} // namespace

TClipboard::TClipboard() = default;

TClipboard::~TClipboard() = default;

void TClipboard::Open()
{
    // Calls nest, and only the outermost Open drops pending data, so every format set inside one
    // Open/Close pair ends up in the same QMimeData.
    if (openCount_++ == 0)
        pending_.reset();
}

void TClipboard::Close()
{
    // A Close with no matching Open is ignored, and only the outermost Close publishes the pending
    // data.
    if (openCount_ == 0 || --openCount_ > 0)
        return;
    if (pending_) {
        // The QMimeData is released to the clipboard, which takes ownership of it.
        if (QClipboard* clipboard = SystemClipboard())
            clipboard->setMimeData(pending_.release());
        // This has an effect only when there is no clipboard: the pending data is then dropped.
        pending_.reset();
    }
}

void TClipboard::Clear()
{
    // On its own this publishes an empty QMimeData. Inside an outer Open it discards whatever
    // formats were already set during that Open.
    Open();
    pending_ = std::make_unique<QMimeData>();
    Close();
}

bool TClipboard::HasFormat(unsigned Format) const
{
    // Answers by fetching the whole data block, so asking is as costly as reading.
    return !GetAsHandle(Format).IsEmpty();
}

TClipboardData TClipboard::GetAsHandle(unsigned Format) const
{
    TClipboardData data;
    QClipboard* clipboard = SystemClipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime)
        return data;
    // CF_BITMAP maps to the image data, not to a MIME type.
    if (Format == win::CF_BITMAP) {
        if (mime->hasImage())
            data.Picture = qvariant_cast<QImage>(mime->imageData());
        return data;
    }
    if (IsTextFormat(Format)) {
        if (const std::optional<QByteArray> block = win::FormatOfMimeData(*mime, win::CLIPFORMAT(Format)))
            data.Bytes = *block;
        return data;
    }
    // An empty type means the format has no MIME mapping, so the result is empty.
    const QString type = win::ClipboardFormatMimeType(Format);
    if (!type.isEmpty() && mime->hasFormat(type))
        data.Bytes = mime->data(type);
    return data;
}

bool TClipboard::SetAsHandle(unsigned Format, const TClipboardData& Data)
{
    if (!SystemClipboard())
        return false;
    const QString type = win::ClipboardFormatMimeType(Format);
    // A bitmap needs a non-null picture. Any other format needs a MIME type, except CF_TEXT, which
    // goes through setText.
    if (Format == win::CF_BITMAP ? Data.Picture.isNull() : type.isEmpty() && Format != win::CF_TEXT)
        return false;
    // Called on its own, the data is published at once. Inside an outer Open it joins the pending
    // set.
    Open();
    if (!pending_)
        pending_ = std::make_unique<QMimeData>();
    if (Format == win::CF_BITMAP) {
        pending_->setImageData(Data.Picture);
    } else if (Format == win::CF_TEXT) {
        // CF_TEXT is taken as ANSI bytes cut at the first NUL, with CRLF turned into LF;
        // "a\r\nb\0\0" becomes "a\nb".
        const qsizetype nul = Data.Bytes.indexOf('\0');
        QString text = DecodeAnsi(nul < 0 ? Data.Bytes : Data.Bytes.left(nul));
        pending_->setText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } else {
        pending_->setData(type, Data.Bytes);
    }
    Close();
    return true;
}

void TClipboard::Assign(TPersistent* Source)
{
    // A TPicture hands over its graphic. A source that is neither a graphic nor a picture goes to
    // the base Assign.
    TGraphic* graphic = dynamic_cast<TGraphic*>(Source);
    if (auto* picture = dynamic_cast<TPicture*>(Source))
        graphic = picture->Graphic();
    if (!graphic) {
        TPersistent::Assign(Source);
        return;
    }
    // The extra Open keeps the count raised across the save. The catch closes before rethrowing so
    // the count does not stay raised.
    Open();
    try {
        unsigned format = 0;
        TClipboardData data;
        win::Palette palette;
        graphic->SaveToClipboardFormat(format, data, palette);
        if (!data.IsEmpty())
            SetAsHandle(format, data);
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

TClipboard& Clipboard()
{
    // One process-wide clipboard, made on first call.
    static TClipboard clipboard;
    return clipboard;
}
