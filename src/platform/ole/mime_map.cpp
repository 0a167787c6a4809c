// The map between clipboard formats and MIME types, both ways.
#include "platform/ole/mime_map.h"

#include "platform/graphics/clipboard_format.h"
#include "platform/ole/cf_html.h"
#include "platform/ole/drop_files.h"
#include "platform/ole/format_enumerator.h"
#include "platform/ole/medium.h"
#include "platform/ole/uri_list.h"
#include "platform/rtl/ansi_codec.h"
#include "platform/system/name_encoding.h"

#include <QMimeData>
#include <QRegularExpression>
#include <cstring>
#include <map>

namespace win {

namespace {

// These are the MIME types Qt's data uses for file lists, plain text and HTML; each mapped
// clipboard format is read from or written to one of them.
const QString UriListType = QStringLiteral("text/uri-list");
const QString PlainTextType = QStringLiteral("text/plain");
const QString HtmlType = QStringLiteral("text/html");

// Names longer than this are not registered from outside data (a registered name has at most
// 255 characters).
constexpr qsizetype MaxFormatName = 255;

// Looks the name up or registers it through RegisterClipboardFormat on every call; nothing is
// cached here.
CLIPFORMAT Named(const char* Name)
{
    return CLIPFORMAT(RegisterClipboardFormat(QLatin1String(Name)));
}

CLIPFORMAT FileNameFormat() { return Named("FileName"); }
CLIPFORMAT FileNameWFormat() { return Named("FileNameW"); }
CLIPFORMAT HtmlFormat() { return Named("HTML Format"); }

// These are the formats the map converts itself. The registered-format scan and RenderDataObject
// skip them, so they are never also copied as raw bytes.
bool IsMapped(CLIPFORMAT Format)
{
    return Format == CF_HDROP || Format == CF_UNICODETEXT || Format == CF_TEXT || Format == FileNameFormat() ||
           Format == FileNameWFormat() || Format == HtmlFormat();
}

// File names come only from a "text/uri-list" entry. No entry gives an empty list.
QStringList FileNames(const QMimeData& Data)
{
    return Data.hasFormat(UriListType) ? FileNamesOfUriList(Data.data(UriListType)) : QStringList();
}

QByteArray Wide(const QString& Text)
{
    // Gives the UTF-16 code units as raw bytes, two per unit, with no terminator: "ab" gives 4
    // bytes.
    return QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
}

// Registers the name of a MIME type that stands for a Windows format, so the map can find it.
void RegisterNameOfType(const QString& Type)
{
    // Captures the name between the quotes: a type ending in value="Foo" registers "Foo".
    static const QRegularExpression WindowsType(QStringLiteral("^application/x-qt-windows-mime;value=\"(.*)\"$"));
    const QRegularExpressionMatch match = WindowsType.match(Type);
    if (match.hasMatch() && match.capturedLength(1) > 0 && match.capturedLength(1) <= MaxFormatName)
        RegisterClipboardFormat(match.captured(1));
}

// The plain text of Data, from its UTF-8 "text/plain" entries only (Qt would also make text of
// URLs).
std::optional<QString> PlainTextOf(const QMimeData& Data)
{
    // The charset-tagged type is tried first, and either one is read as UTF-8.
    for (const QString& type : {QStringLiteral("text/plain;charset=utf-8"), PlainTextType})
        if (Data.hasFormat(type))
            return QString::fromUtf8(Data.data(type));
    return std::nullopt;
}

// Text up to its first NUL.
QString WideText(const QByteArray& Block)
{
    // An odd final byte is dropped: a 5-byte block gives 2 characters.
    QString text(Block.size() / 2, Qt::Uninitialized);
    std::memcpy(text.data(), Block.constData(), std::size_t(text.size()) * 2);
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QByteArray ByteText(const QByteArray& Block)
{
    const qsizetype nul = Block.indexOf('\0');
    return nul < 0 ? Block : Block.left(nul);
}

// The formats Source offers: those it enumerates, or, from an object that enumerates none, the
// mapped ones it answers QueryGetData for as HGLOBAL blocks (as OLE's own targets ask).
std::vector<FORMATETC> OfferedFormats(IDataObject* Source)
{
    ComPtr<IEnumFORMATETC> formats;
    // An enumerator that succeeds but comes back null counts as none, so the code falls back to
    // probing.
    if (SUCCEEDED(Source->EnumFormatEtc(DATADIR_GET, formats.Put())) && formats)
        return EnumerateFormats(formats.Get());
    std::vector<FORMATETC> offered;
    // Probing asks for HGLOBAL only, one format at a time, and counts only an exact S_OK.
    for (const CLIPFORMAT mapped : {CF_HDROP, FileNameWFormat(), FileNameFormat(), CF_UNICODETEXT, CF_TEXT, HtmlFormat()}) {
        FORMATETC format{mapped, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        if (Source->QueryGetData(&format) == S_OK)
            offered.push_back(format);
    }
    return offered;
}

// The bytes of every readable format of Source, by format.
std::map<CLIPFORMAT, QByteArray> ReadBlocks(IDataObject* Source)
{
    std::map<CLIPFORMAT, QByteArray> blocks;
    if (!Source)
        return blocks;
    for (FORMATETC format : OfferedFormats(Source)) {
        // Only HGLOBAL and IStream are asked for, and a format offered on neither is skipped. The
        // first entry for a format wins over later entries with other media.
        format.tymed &= TYMED_HGLOBAL | TYMED_ISTREAM;
        if (!format.tymed || blocks.count(format.cfFormat))
            continue;
        STGMEDIUM medium;
        // A format that fails is skipped, not treated as a failure of the whole read.
        if (Source->GetData(&format, &medium) != S_OK)
            continue;
        if (std::optional<QByteArray> bytes = BytesOfMedium(medium))
            blocks[format.cfFormat] = *bytes;
        // The medium is released whether or not its bytes could be read.
        ReleaseStgMedium(&medium);
    }
    return blocks;
}

QStringList FileNamesOfBlocks(const std::map<CLIPFORMAT, QByteArray>& Blocks)
{
    // Preference goes to the drop-file list, then the wide single name, then the ANSI one decoded
    // by DecodeName. Each is used only when it gives a name; otherwise the next is tried.
    if (const auto it = Blocks.find(CF_HDROP); it != Blocks.end())
        if (const std::optional<TDropFiles> files = ReadDropFiles(ByteSpan(it->second)))
            return files->Names;
    if (const auto it = Blocks.find(FileNameWFormat()); it != Blocks.end())
        if (const QString name = WideText(it->second); !name.isEmpty())
            return {name};
    if (const auto it = Blocks.find(FileNameFormat()); it != Blocks.end())
        if (const QByteArray name = ByteText(it->second); !name.isEmpty())
            return {DecodeName(name)};
    return {};
}

} // namespace

std::vector<CLIPFORMAT> FormatsOfMimeData(const QMimeData& Data)
{
    std::vector<CLIPFORMAT> formats;
    // File formats and text formats exclude each other. With files present, text is not offered,
    // matching FormatOfMimeData, which refuses text while files are present.
    if (!FileNames(Data).isEmpty())
        formats = {CF_HDROP, FileNameWFormat(), FileNameFormat()};
    else if (PlainTextOf(Data))
        formats = {CF_UNICODETEXT, CF_TEXT};
    if (Data.hasFormat(HtmlType))
        formats.push_back(HtmlFormat());
    const QStringList types = Data.formats();
    // Registering each Windows-typed name first makes its format number turn up in the scan below.
    for (const QString& type : types)
        RegisterNameOfType(type);
    // Registered formats are numbered on from 0xC000 without gaps.
    for (unsigned format = 0xC000; !ClipboardFormatName(format).isEmpty(); ++format)
        if (!IsMapped(CLIPFORMAT(format)) && types.contains(ClipboardFormatMimeType(format)))
            formats.push_back(CLIPFORMAT(format));
    return formats;
}

std::optional<QByteArray> FormatOfMimeData(const QMimeData& Data, CLIPFORMAT Format)
{
    const QStringList files = FileNames(Data);
    // All three file formats need files. CF_HDROP carries every name, while FileNameW and FileName
    // carry only the first.
    if (Format == CF_HDROP || Format == FileNameWFormat() || Format == FileNameFormat()) {
        if (files.isEmpty())
            return std::nullopt;
        if (Format == CF_HDROP)
            return MakeDropFiles(files, true);
        if (Format == FileNameWFormat())
            return Wide(files.first()) + QByteArray(2, '\0');
        return EncodeName(files.first()) + QByteArray(1, '\0');
    }
    if (Format == CF_UNICODETEXT || Format == CF_TEXT) {
        const std::optional<QString> text = PlainTextOf(Data);
        if (!files.isEmpty() || !text)
            return std::nullopt;
        // The terminator matches the character width: one byte for CF_TEXT and two for
        // CF_UNICODETEXT.
        return Format == CF_TEXT ? EncodeAnsi(*text) + QByteArray(1, '\0') : Wide(*text) + QByteArray(2, '\0');
    }
    if (Format == HtmlFormat()) {
        if (!Data.hasFormat(HtmlType))
            return std::nullopt;
        // The HTML is turned into UTF-8 before being wrapped as CF_HTML.
        return MakeCfHtml(HtmlAsUtf8(Data.data(HtmlType)));
    }
    // Any other format passes its bytes through unchanged under its MIME type; a format with no
    // type gives nullopt.
    const QString type = ClipboardFormatMimeType(Format);
    if (type.isEmpty() || !Data.hasFormat(type))
        return std::nullopt;
    return Data.data(type);
}

void RenderDataObject(IDataObject* Source, QMimeData& Target)
{
    // Every offered block is read first, and the MIME entries are then derived from those bytes.
    const std::map<CLIPFORMAT, QByteArray> blocks = ReadBlocks(Source);
    const QStringList files = FileNamesOfBlocks(blocks);
    if (const QByteArray list = UriListOfFileNames(files); !list.isEmpty())
        Target.setData(UriListType, list);
    // Text comes from CF_UNICODETEXT, else from CF_TEXT. Failing both, the file paths become
    // "text/plain", one per line, each encoded with EncodeName.
    if (const auto it = blocks.find(CF_UNICODETEXT); it != blocks.end()) {
        Target.setText(WideText(it->second));
    } else if (const auto ansi = blocks.find(CF_TEXT); ansi != blocks.end()) {
        Target.setText(DecodeAnsi(ByteText(ansi->second)));
    } else if (!files.isEmpty()) {
        QByteArray paths;
        for (const QString& file : files)
            paths += (paths.isEmpty() ? "" : "\n") + EncodeName(file);
        Target.setData(PlainTextType, paths);
    }
    if (const auto it = blocks.find(HtmlFormat()); it != blocks.end())
        if (const std::optional<QByteArray> html = HtmlOfCfHtml(it->second))
            Target.setData(HtmlType, *html);
    // Unmapped formats that have a MIME type are copied raw. Mapped ones were converted above and
    // are not copied again.
    for (const auto& [format, bytes] : blocks) {
        const QString type = ClipboardFormatMimeType(format);
        if (!IsMapped(format) && !type.isEmpty())
            Target.setData(type, bytes);
    }
}

} // namespace win
