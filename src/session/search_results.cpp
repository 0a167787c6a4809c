// The conversion of a matching listing line into a row of the search results, and the match.
#include "session/search_results.h"

#include "ftp/listing/listing_date.h"
#include "ftp/listing/listing_line_fields.h"
#include "platform/rtl/date_time.h"
#include "platform/shellapi/file_info.h"
#include "routines/size_texts.h"
#include "routines/string_routines.h"

namespace {

// The folder a hit's name is looked up in: a name of no real folder, so only the name counts.
const QString DummyFolder = QStringLiteral("xxKelxx/");

QString Field(const QString& Line, TListingSpan Span)
{
    return Line.mid(Span.Start, Span.End - Span.Start);
}

// The attribute text of a line: its first column, or "d" and "-" for the folders and files of
// DOS lines, which have none.
QString AttributeText(const QString& Line, const TListingLineFields& Fields)
{
    if (Fields.Attributes.End > Fields.Attributes.Start)
        return Field(Line, Fields.Attributes);
    return Fields.Kind == 'd' ? QStringLiteral("d") : Fields.Kind == '-' ? QStringLiteral("-") : QString();
}

} // namespace

bool SearchLineMatches(const QString& Line, const QString& Mask, int CaseIndex)
{
    static constexpr int StartByCase[2] = {-1, 1};
    return StrScanPattern(Line, Mask, StartByCase[CaseIndex == 1 ? 1 : 0]) > 0;
}

bool MakeSearchHit(TListingFormat Format, const QString& Folder, const QString& Line, TSearchHit& Hit)
{
    const TListingLineFields fields = SplitListingLine(QStringView(Line), Format);
    if (!fields.MakesEntry)
        return false;
    Hit = {};
    Hit.Folder = Folder;
    const QString attributes = AttributeText(Line, fields);
    const QChar kind = attributes.isEmpty() ? QChar() : attributes[0];
    const bool folder = kind == u'd' || kind == u'l';
    if (!folder) {
        bool ok = false;
        const qint64 size = Field(Line, fields.Size).trimmed().toLongLong(&ok);
        Hit.Size = FormatSizeKB(ok ? size : 0);
    }
    Hit.Caption = Field(Line, fields.EntryName);
    win::SHFILEINFO info;
    win::SHGetFileInfo(DummyFolder + Hit.Caption,
                       folder ? win::FILE_ATTRIBUTE_DIRECTORY : win::FILE_ATTRIBUTE_NORMAL, &info,
                       win::SHGFI_USEFILEATTRIBUTES | win::SHGFI_SYSICONINDEX | win::SHGFI_SMALLICON |
                           win::SHGFI_TYPENAME);
    Hit.ImageIndex = info.iIcon;
    Hit.TypeName = info.szTypeName;
    QVarLengthArray<QChar, 64> date;
    JoinListingDate(QStringView(Line), fields, date);
    if (const TDateTime value = ParseListingDate(QStringView(date.constData(), date.size()).trimmed()); value != 0)
        Hit.Date = DateTimeToStr(value);
    return true;
}
