// The match of a listing entry's name, and the conversion of a matching listing line into a row
// of the search results.
#include "session/search_results.h"

#include "ftp/listing/listing_date.h"
#include "ftp/listing/listing_line_fields.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/wildcard_match.h"
#include "platform/shellapi/file_info.h"
#include "routines/size_texts.h"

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

bool SearchNameMatches(QStringView Name, const QString& Mask, int CaseIndex)
{
    if (Mask.isEmpty())
        return false;
    const Qt::CaseSensitivity sensitivity = CaseIndex == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!Mask.contains(u'*') && !Mask.contains(u'?'))
        return Name.contains(Mask, sensitivity);
    return WildcardMatch(Name, Mask, sensitivity);
}

bool SearchLineMatches(TListingFormat Format, const QString& Line, const QString& Mask, int CaseIndex)
{
    const TListingLineFields fields = SplitListingLine(QStringView(Line), Format);
    return fields.MakesEntry &&
           SearchNameMatches(QStringView(Line).sliced(fields.EntryName.Start, fields.EntryName.End - fields.EntryName.Start),
                             Mask, CaseIndex);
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
