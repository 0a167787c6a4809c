// The map between clipboard formats and MIME types: file lists, text in both widths, HTML and
// named formats, both ways.
#include "clipboard_blocks.h"
#include "fake_data_object.h"

#include "platform/graphics/clipboard_format.h"
#include "platform/ole/cf_html.h"
#include "platform/ole/drop_files.h"
#include "platform/ole/mime_data_object.h"
#include "platform/ole/mime_map.h"
#include "platform/ole/uri_list.h"
#include "platform/rtl/ansi_codec.h"
#include "platform/system/name_encoding.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QMimeData>

using namespace win;

namespace {

// The block of a format read from the data object over Data, through an HGLOBAL medium.
std::optional<QByteArray> Block(const QMimeData& Data, CLIPFORMAT Format, DWORD Tymed = TYMED_HGLOBAL)
{
    // QtDataObject is handed a pointer to Data; once that QMimeData is deleted its calls return
    // E_UNEXPECTED, as a later test checks, so Data must outlive the object.
    const auto object = MakeComObject<QtDataObject>(&Data);
    // No target device, the content aspect, lindex -1 and the medium type asked for; Tymed
    // defaults to HGLOBAL, but callers also pass ISTREAM and ISTORAGE to see which media are
    // served.
    FORMATETC request{Format, nullptr, DVASPECT_CONTENT, -1, Tymed};
    STGMEDIUM medium;
    // Any result other than S_OK becomes nullopt, so a test can EXPECT_FALSE on a format that is
    // not offered or a medium that is refused.
    if (object->GetData(&request, &medium) != S_OK)
        return std::nullopt;
    // The bytes are read into a QByteArray before ReleaseStgMedium frees the HGLOBAL or stream
    // they came from.
    std::optional<QByteArray> bytes = BytesOfMedium(medium);
    ReleaseStgMedium(&medium);
    return bytes;
}

// The formats the data object lists for reading, kept in enumeration order so tests can compare
// the exact ordered list.
std::vector<CLIPFORMAT> Offered(const QMimeData& Data)
{
    const auto object = MakeComObject<QtDataObject>(&Data);
    ComPtr<IEnumFORMATETC> formats;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_EQ(object->EnumFormatEtc(DATADIR_GET, formats.Put()), S_OK);
    std::vector<CLIPFORMAT> ids;
    for (const FORMATETC& format : EnumerateFormats(formats.Get())) {
        // Each offered format must be readable both as an HGLOBAL and as a stream; the text test
        // relies on this when it reads CF_TEXT through TYMED_ISTREAM.
        EXPECT_EQ(format.tymed, TYMED_HGLOBAL | TYMED_ISTREAM);
        ids.push_back(format.cfFormat);
    }
    return ids;
}

} // namespace

TEST(UriList, FileUrlsBecomeLocalPathsByteForByte)
{
    // The byte 0xE9 is not valid UTF-8 on its own, so it is expected back as the single char
    // 0xDCE9; the write test below turns that char back into %E9, so the original byte survives
    // the round trip.
    const QString latin1Byte = QString("/tmp/caf") + QChar(char16_t(0xDCE9)) + ".txt";
    const QByteArray list = "# a comment\r\n"
                            "file:///tmp/a%20b.txt\r\n"
                            "file:///tmp/100%25%20done\r\n"
                            "file:///tmp/hash%23tag\r\n"
                            "file:///tmp/caf%E9.txt\r\n"
                            "file:///tmp/caf%C3%A9\r\n"
                            "FILE://LocalHost/tmp/host\n"
                            "file:/tmp/short\n"
                            "file:///tmp/query?x=1#part\r\n"
                            "file:///tmp/bad%zz%4\r\n"
                            "http://example.com/file.txt\r\n"
                            "file://server/share/remote.txt\r\n"
                            "file:///tmp/nul%00byte\r\n"
                            "file:relative\r\n"
                            "\r\n";
    // Dropped lines: the comment, the blank line, the http URL, the remote host, "file:relative"
    // and the escaped NUL. Kept and adjusted: localhost and the short "file:/" form are accepted,
    // the query and fragment are cut off, and malformed escapes like %zz stay literal.
    EXPECT_EQ(FileNamesOfUriList(list),
              (QStringList{"/tmp/a b.txt", "/tmp/100% done", "/tmp/hash#tag", latin1Byte, QString::fromUtf8("/tmp/caf\xC3\xA9"),
                           "/tmp/host", "/tmp/short", "/tmp/query", "/tmp/bad%zz%4"}));
}

TEST(UriList, PathsWriteAsUrlsThatReadBack)
{
    const QStringList paths = {"/tmp/a b.txt", "/tmp/100% #1?", QString("/tmp/caf") + QChar(char16_t(0xDCE9)),
                               QString::fromUtf8("/tmp/\xE4\xB8\x80")};
    // The relative name is appended only so that the read-back can show it was not written.
    const QByteArray list = UriListOfFileNames(paths + QStringList{"relative/name"});
    // The space, '%', '#' and '?' are all percent-escaped, so '#' and '?' are not read back as a
    // fragment or query; char 0xDCE9 is written as the raw byte %E9.
    EXPECT_TRUE(list.startsWith("file:///tmp/a%20b.txt\r\nfile:///tmp/100%25%20%231%3F\r\nfile:///tmp/caf%E9\r\n"));
    EXPECT_EQ(FileNamesOfUriList(list), paths) << "a relative name is left out";
}

TEST(CfHtml, BuildsByteExactOffsetsAroundTheFragment)
{
    // The body holds a two-byte UTF-8 sequence, so the offsets are checked in bytes, not
    // characters.
    const QByteArray body = QByteArray("<b>caf\xC3\xA9</b>");
    const QByteArray block = MakeCfHtml(body);
    ASSERT_TRUE(block.endsWith('\0'));
    // The block ends in a NUL, but the offsets are measured without it; that is why EndHTML equals
    // text.size() rather than block.size().
    const QByteArray text = block.left(block.size() - 1);
    const auto value = [&](const char* name) {
        const qsizetype at = text.indexOf(QByteArray(name) + ':');
        // Each value is taken as the ten characters after "Name:", matching the zero-padded
        // ten-digit fields.
        return text.mid(at + qsizetype(std::strlen(name)) + 1, 10).toInt();
    };
    EXPECT_TRUE(text.startsWith("Version:0.9\r\nStartHTML:"));
    EXPECT_EQ(text.mid(value("StartHTML"), 6), "<html>");
    EXPECT_EQ(value("EndHTML"), text.size());
    EXPECT_EQ(text.mid(value("StartFragment"), value("EndFragment") - value("StartFragment")), body);
    // The 20 bytes just before StartFragment are the start marker, so the fragment begins right
    // after it.
    EXPECT_EQ(text.mid(value("StartFragment") - 20, 20), "<!--StartFragment-->");
    // With a valid document range, HtmlOfCfHtml returns everything from StartHTML on, not just the
    // fragment.
    EXPECT_EQ(HtmlOfCfHtml(block), text.mid(value("StartHTML")));

    const QByteArray document = "<html><head><title>t</title></head><BODY class=x>text</body></html>";
    const QByteArray marked = MakeCfHtml(document);
    // Given a whole document, the markers go inside the existing body element, keeping its
    // attributes and case, instead of wrapping it in a second html element.
    EXPECT_TRUE(HtmlOfCfHtml(marked)->contains("<BODY class=x><!--StartFragment-->text<!--EndFragment--></body>"));
}

TEST(CfHtml, ReadsOnlyRangesInsideTheBlock)
{
    const QByteArray html = "<p>x</p>";
    // Negative values are written as '-' plus nine digits, so every field stays ten characters
    // wide; for example, -1 gives "-000000001".
    const auto number = [](int value) {
        return value < 0 ? "-" + QByteArray::number(-value).rightJustified(9, '0') : QByteArray::number(value).rightJustified(10, '0');
    };
    const auto block = [&](int startHtml, int endHtml, int startFragment, int endFragment) {
        return "Version:0.9\r\nStartHTML:" + number(startHtml) + "\r\nEndHTML:" + number(endHtml) +
               "\r\nStartFragment:" + number(startFragment) + "\r\nEndFragment:" + number(endFragment) + "\r\n" + html;
    };
    // Because every field has a fixed width, any four numbers give the same header length; start
    // is that length, where html begins.
    const int start = int(block(100, 100, 100, 100).size() - html.size());
    const int end = start + int(html.size());
    EXPECT_EQ(HtmlOfCfHtml(block(start, end, start, end)), html);
    // Fragment start+3 to start+4 selects the "x" inside "<p>x</p>".
    EXPECT_EQ(HtmlOfCfHtml(block(-1, -1, start + 3, start + 4)), "x") << "no document range: the fragment";
    // An EndHTML one byte past the end makes the document range unusable, but the valid fragment
    // is still returned.
    EXPECT_EQ(HtmlOfCfHtml(block(start, end + 1, start + 3, start + 4)), "x") << "a document range past the end";
    // Neither range fits inside the block, so nothing is returned.
    EXPECT_FALSE(HtmlOfCfHtml(block(start, end + 1, start, 100000)));
    // A start after its end is refused for both ranges.
    EXPECT_FALSE(HtmlOfCfHtml(block(end, start, end, start)));
    EXPECT_FALSE(HtmlOfCfHtml("<p>no header</p>"));
}

TEST(MimeMap, AFileDragIsOfferedAsFilesOnly)
{
    QMimeData data;
    data.setData("text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///tmp/caf%E9\r\nhttp://example.com/\r\n");
    data.setText("/tmp/a b.txt");
    // The order is CF_HDROP, then FileNameW, then FileName; the http line adds nothing, and the
    // setText text is not offered at all.
    EXPECT_EQ(Offered(data), (std::vector<CLIPFORMAT>{CF_HDROP, Named("FileNameW"), Named("FileName")}));
    EXPECT_FALSE(Block(data, CF_UNICODETEXT));
    EXPECT_FALSE(Block(data, CF_TEXT));

    const QString escaped = QString("/tmp/caf") + QChar(char16_t(0xDCE9));
    const std::optional<QByteArray> hdrop = Block(data, CF_HDROP);
    ASSERT_TRUE(hdrop);
    // The CF_HDROP block is written wide and holds both local paths; the undecodable byte comes
    // back as char 0xDCE9.
    const std::optional<TDropFiles> files = ReadDropFiles(ByteSpan(*hdrop));
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->Wide);
    EXPECT_EQ(files->Names, (QStringList{"/tmp/a b.txt", escaped}));
    // FileNameW and FileName carry only the first path, with a two-byte and a one-byte terminator;
    // 13 is the 12 characters plus the NUL.
    EXPECT_EQ(Block(data, Named("FileNameW")), Wide("/tmp/a b.txt") + QByteArray(2, '\0'));
    EXPECT_EQ(Block(data, Named("FileName")), QByteArray("/tmp/a b.txt", 13));

    // With only a remote host and an http URL, no local file remains, so the drag falls back to
    // the text formats.
    QMimeData remoteOnly;
    remoteOnly.setData("text/uri-list", "file://server/share/x\r\nhttp://example.com/\r\n");
    remoteOnly.setText("http://example.com/");
    EXPECT_EQ(Offered(remoteOnly), (std::vector<CLIPFORMAT>{CF_UNICODETEXT, CF_TEXT}))
        << "without a local file the drag is text";
}

TEST(MimeMap, TextComesInBothWidthsAndInAnyMedium)
{
    QMimeData data;
    // Three non-ASCII characters, of two, three and three UTF-8 bytes.
    data.setText(QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\x80"));
    EXPECT_EQ(Offered(data), (std::vector<CLIPFORMAT>{CF_UNICODETEXT, CF_TEXT}));
    // UTF-16 text followed by a two-byte terminator.
    EXPECT_EQ(Block(data, CF_UNICODETEXT), Wide(data.text()) + QByteArray(2, '\0'));
    // Nine bytes. The first two non-ASCII characters each become one ANSI byte; the third has none
    // and becomes '?'; then the terminating NUL.
    EXPECT_EQ(Block(data, CF_TEXT), QByteArray("caf\xE9 \x80 ?\0", 9));
    EXPECT_EQ(Block(data, CF_TEXT, TYMED_ISTREAM), Block(data, CF_TEXT)) << "a stream when that is all it asks for";
    EXPECT_FALSE(Block(data, CF_HDROP));
    // Storage media are not served for any format.
    EXPECT_FALSE(Block(data, CF_TEXT, TYMED_ISTORAGE));
}

TEST(MimeMap, HtmlAndNamedFormatsComeFromTheirTypes)
{
    QMimeData data;
    // The HTML is stored as UTF-16 behind the FF FE byte-order mark.
    QByteArray utf16 = "\xFF\xFE";
    utf16 += Wide(QString::fromUtf8("<i>\xC3\xA9</i>"));
    data.setData("text/html", utf16);
    // A MIME type built by ClipboardFormatMimeType for a named format maps back to that same
    // format.
    data.setData(ClipboardFormatMimeType(Named("Preferred DropEffect")), QByteArray("\x05\0\0\0", 4));
    data.setData(R"(application/x-qt-windows-mime;value="Never Registered Before")", "raw");
    const CLIPFORMAT gif = Named("GIF Image");
    data.setData("image/gif", "GIF89a");

    const std::vector<CLIPFORMAT> offered = Offered(data);
    // This id is looked up only after Offered, so the check finds whatever id the offering
    // registered under this name.
    const CLIPFORMAT fresh = Named("Never Registered Before");
    for (const CLIPFORMAT format : {Named("HTML Format"), Named("Preferred DropEffect"), fresh, gif})
        EXPECT_NE(std::find(offered.begin(), offered.end(), format), offered.end()) << ClipboardFormatName(format).toStdString();
    // There is no text/plain, so no CF_TEXT is offered, even though HTML is present.
    EXPECT_EQ(std::find(offered.begin(), offered.end(), CF_TEXT), offered.end()) << "no plain text offered";

    EXPECT_EQ(HtmlOfCfHtml(*Block(data, Named("HTML Format"))),
              QByteArray("<html><body>\r\n<!--StartFragment--><i>\xC3\xA9</i><!--EndFragment-->\r\n</body></html>"))
        << "UTF-16 with a byte-order mark becomes UTF-8";
    EXPECT_EQ(Block(data, Named("Preferred DropEffect")), QByteArray("\x05\0\0\0", 4));
    EXPECT_EQ(Block(data, fresh), "raw");
    EXPECT_EQ(Block(data, gif), "GIF89a");
}

TEST(MimeMap, RenderingADataObjectFillsTheMimeTypes)
{
    const auto files = MakeComObject<FakeDataObject>();
    const QString escaped = QString("/tmp/caf") + QChar(char16_t(0xDCE9));
    // A narrow CF_HDROP block; the escaped char is written as the byte 0xE9.
    files->Offer(CF_HDROP, MakeDropFiles({"/tmp/a b", escaped}, false));
    files->Offer(Named("Shell IDList Array"), "opaque ids");
    // Format 2 has no MIME type, so only three types result.
    files->Offer(2, "a bitmap has no MIME type here");
    QMimeData fileData;
    RenderDataObject(files.Get(), fileData);
    EXPECT_EQ(fileData.data("text/uri-list"), "file:///tmp/a%20b\r\nfile:///tmp/caf%E9\r\n");
    EXPECT_EQ(fileData.data("text/plain"), "/tmp/a b\n/tmp/caf\xE9") << "the paths as text, byte for byte";
    EXPECT_EQ(fileData.data(ClipboardFormatMimeType(Named("Shell IDList Array"))), "opaque ids");
    EXPECT_EQ(fileData.formats().size(), 3);
    // Every medium the fake handed out has been released.
    EXPECT_EQ(files->Counter.Releases, files->Counter.MediaMade);

    const auto text = MakeComObject<FakeDataObject>();
    // Reading stops at the first NUL, so "junk" is ignored; the two high bytes go through the ANSI
    // codec, like the CF_TEXT test above.
    text->Offer(CF_TEXT, QByteArray("caf\xE9\x80\0junk", 10));
    // A FileNameW block alone is enough to yield a text/uri-list line.
    text->Offer(Named("FileNameW"), Wide("/tmp/one") + QByteArray(2, '\0'));
    text->Offer(Named("HTML Format"), MakeCfHtml("<b>bold</b>"));
    QMimeData textData;
    RenderDataObject(text.Get(), textData);
    EXPECT_EQ(textData.text(), QString::fromUtf8("caf\xC3\xA9\xE2\x82\xAC"));
    EXPECT_EQ(textData.data("text/uri-list"), "file:///tmp/one\r\n");
    EXPECT_TRUE(textData.data("text/html").contains("<!--StartFragment--><b>bold</b><!--EndFragment-->"));

    const auto unicode = MakeComObject<FakeDataObject>();
    unicode->Offer(CF_TEXT, QByteArray("ansi", 5));
    unicode->Offer(CF_UNICODETEXT, Wide(QString(QChar(0x4E00))) + QByteArray(2, '\0'));
    QMimeData unicodeData;
    RenderDataObject(unicode.Get(), unicodeData);
    EXPECT_EQ(unicodeData.text(), QString(QChar(0x4E00))) << "Unicode text wins over ANSI text";
}

TEST(MimeMap, FormatsSetOnTheDataObjectAreKeptAsideAndOfferedBack)
{
    QMimeData data;
    data.setText("text");
    const auto object = MakeComObject<QtDataObject>(&data);
    const CLIPFORMAT performed = Named("Performed DropEffect");
    FORMATETC format{performed, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium;
    // With fRelease TRUE, ownership of the medium passes to the object, so the test never releases
    // medium itself.
    ASSERT_TRUE(MediumFromBytes(QByteArray("\x02\0\0\0", 4), TYMED_HGLOBAL, medium));
    ASSERT_EQ(object->SetData(&format, &medium, TRUE), S_OK);
    EXPECT_EQ(object->QueryGetData(&format), S_OK);
    STGMEDIUM back;
    ASSERT_EQ(object->GetData(&format, &back), S_OK);
    // GetData hands out a separate HGLOBAL, which the caller releases just below.
    EXPECT_NE(back.hGlobal, medium.hGlobal) << "a copy for the caller";
    EXPECT_EQ(BytesOfMedium(back), QByteArray("\x02\0\0\0", 4));
    ReleaseStgMedium(&back);
    EXPECT_FALSE(data.hasFormat(ClipboardFormatMimeType(performed))) << "the QMimeData is left alone";

    ReleaseCounter counter;
    STGMEDIUM lent = counter.Medium("lent");
    // With fRelease FALSE the caller keeps the medium; the object must copy it, and the test
    // releases it afterwards.
    ASSERT_EQ(object->SetData(&format, &lent, FALSE), S_OK);
    EXPECT_EQ(counter.Releases, 0) << "a lent medium is copied, not taken";
    ReleaseStgMedium(&lent);

    STGMEDIUM storage;
    storage.tymed = TYMED_ISTORAGE;
    // A storage medium is refused with DV_E_TYMED; only tymed is set in the struct.
    EXPECT_EQ(object->SetData(&format, &storage, TRUE), DV_E_TYMED);
}

TEST(MimeMap, ADataObjectOverDragDataFailsOnceTheDataIsGone)
{
    // Allocated with new so it can be deleted while the data object is still alive.
    auto* data = new QMimeData;
    data->setText("short-lived");
    const auto object = MakeComObject<QtDataObject>(data);
    FORMATETC format{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(object->QueryGetData(&format), S_OK);
    delete data;
    EXPECT_EQ(object->QueryGetData(&format), E_UNEXPECTED);
    STGMEDIUM medium;
    EXPECT_EQ(object->GetData(&format, &medium), E_UNEXPECTED);
    // On failure the medium is set to TYMED_NULL, so a caller's ReleaseStgMedium on it has nothing
    // to free.
    EXPECT_EQ(medium.tymed, TYMED_NULL);

    FORMATETC icon = format;
    icon.dwAspect = DVASPECT_ICON;
    // The data is already gone, yet the answer is DV_E_DVASPECT rather than E_UNEXPECTED, so the
    // aspect is checked first.
    EXPECT_EQ(object->QueryGetData(&icon), DV_E_DVASPECT);
}
