// The parser repository: the parser list, file filters and the parsers' stored settings.
#include "editor/parser_repository.h"

#include "editor/language/custom_syntax_memo_parser.h"
#include "editor/language/sm_settings.h"

#include "routines/name_checks.h"
#include "routines/registry_helpers.h"
#include "settings/app_settings.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/string_list.h"

#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <utility>

namespace {

// The list is a function-local static, so every function here shares one list, which ParserList
// makes on first use and frees on ParserList(1).
std::unique_ptr<TStringList>& Parsers()
{
    static std::unique_ptr<TStringList> list;
    return list;
}

// Holds the text given to SetEditableExts, which IsEditableFile splits into lines; ParserList(1)
// empties it together with the list.
QString& EditableExts()
{
    static QString text;
    return text;
}

// IndexOfParser compares these names with the parsers' language names without case.
const QString PlainDocuments = QStringLiteral("Plain Documents");
const QString TextDocuments = QStringLiteral("Text Documents");
const QString WebDocuments = QStringLiteral("Web Documents");

TCustomSyntaxMemoParser* ParserOf(const TStrings& List, int I)
{
    // dynamic_cast yields null when a line's object is not a parser, so every caller here checks
    // the result before using it.
    return dynamic_cast<TCustomSyntaxMemoParser*>(List.Objects(I));
}

// The patterns of one filter text: the part after "=" (when there is one), without the bracketed
// default extension, split at ";".
QStringList PatternsOf(QString Text)
{
    // Example: "Web=*.htm;*.html[html]" becomes "*.htm;*.html[html]", then "*.htm;*.html" once the
    // bracket is cut, then the two patterns "*.htm" and "*.html".
    if (const int equals = Text.indexOf(QLatin1Char('=')); equals >= 0)
        Text = Text.mid(equals + 1);
    if (const int open = Text.indexOf(QLatin1Char('[')); open >= 0) {
        const int close = Text.indexOf(QLatin1Char(']'), open);
        // A "[" with no closing "]" removes everything from the "[" to the end of the text.
        Text.remove(open, close < 0 ? Text.size() - open : close - open + 1);
    }
    QStringList patterns;
    for (const QString& item : Text.split(QLatin1Char(';'))) {
        // Items left empty by ";;" or a trailing ";" are dropped, so they never reach the wildcard
        // match.
        if (const QString pattern = item.trimmed(); !pattern.isEmpty())
            patterns.push_back(pattern);
    }
    return patterns;
}

QString NamePart(const QString& FileName)
{
    // Only "/" separates path components; with none, lastIndexOf gives -1 and mid(0) keeps the
    // whole name.
    return FileName.mid(FileName.lastIndexOf(QLatin1Char('/')) + 1);
}

TStrings& FileFilters()
{
    return *AppSettings()->EditFileFilters();
}

QString DefaultExtOf(const TStrings& Filters, int I)
{
    // IndexOfName and FilterEntryLine can give -1 or an index past the end; both give an empty
    // extension here.
    if (I < 0 || I >= Filters.Count())
        return {};
    // A line without "=" gives indexOf -1, so mid(0) takes the whole line as the patterns text.
    QString patterns = Filters.Strings(I).mid(Filters.Strings(I).indexOf(QLatin1Char('=')) + 1);
    const QString ext = ExtractBracketed(patterns, false);
    return ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
}

} // namespace

TStringList* ParserList(int Flag)
{
    std::unique_ptr<TStringList>& list = Parsers();
    // Any Flag other than 1 only returns the list, making an empty one when there is none, so a
    // call after a free starts a new, empty list.
    if (Flag == 1) {
        list.reset();
        EditableExts().clear();
        return nullptr;
    }
    if (!list)
        list = std::make_unique<TStringList>();
    return list.get();
}

TCustomSyntaxMemoParser* ParserByIndex(int I)
{
    const TStringList& list = *ParserList();
    // An index such as -1 from IndexOfParser gives null here instead of an out-of-range access.
    return I >= 0 && I < list.Count() ? ParserOf(list, I) : nullptr;
}

int IndexOfParser(const QString& Name)
{
    const TStringList& list = *ParserList();
    // A linear search, so when two parsers share a name without case, the lower index wins.
    for (int i = 0; i < list.Count(); ++i) {
        const TCustomSyntaxMemoParser* parser = ParserOf(list, i);
        if (parser && parser->LanguageName().compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TCustomSyntaxMemoParser* ParserByName(const QString& Name)
{
    return ParserByIndex(IndexOfParser(Name));
}

bool MatchesFilterPatterns(const QString& FileName, const QString& Patterns)
{
    const QString name = NamePart(FileName);
    for (const QString& pattern : PatternsOf(Patterns)) {
        // fromWildcard builds an anchored pattern, so "*.htm" matches "a.htm" but not "a.html".
        // Only the name's last component is tested, so a pattern holding a directory never
        // matches.
        if (QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive).match(name).hasMatch())
            return true;
    }
    return false;
}

int ParserIndexForFile(const QString& FileName)
{
    const TStrings& filters = FileFilters();
    // Filters are tried in their stored order, and the first match ends the search. If the parser
    // list has no line with that filter's name, the result is -1, and later filters are not tried.
    for (int i = 0; i < filters.Count(); ++i) {
        const QString filter = filters.Strings(i);
        if (filter.contains(QLatin1Char('=')) && MatchesFilterPatterns(FileName, filter))
            return ParserList()->IndexOf(filters.Names(i));
    }
    return -1;
}

int ParserIndexForFileDef(const QString& FileName)
{
    int index = ParserIndexForFile(FileName);
    // The chain stops at the first index found, so the web parser is used only when there is no
    // plain parser either.
    if (index < 0)
        index = PlainParserIndex();
    if (index < 0)
        index = WebParserIndex();
    return index;
}

TCustomSyntaxMemoParser* ParserForFile(const QString& FileName)
{
    const int index = ParserIndexForFile(FileName);
    // When neither a filter nor a plain parser matches, the result is null.
    return index >= 0 ? ParserByIndex(index) : PlainParser();
}

int PlainParserIndex()
{
    // The named parser wins; index 1 is checked only when no parser is named "Plain Documents".
    if (const int named = IndexOfParser(PlainDocuments); named >= 0)
        return named;
    const TCustomSyntaxMemoParser* second = ParserByIndex(1);
    // Only index 1 is checked, and only by its language name, so a "Text Documents" parser at any
    // other index is not taken.
    return second && second->LanguageName().compare(TextDocuments, Qt::CaseInsensitive) == 0 ? 1 : -1;
}

TCustomSyntaxMemoParser* PlainParser()
{
    return ParserByIndex(PlainParserIndex());
}

int WebParserIndex()
{
    return IndexOfParser(WebDocuments);
}

TCustomSyntaxMemoParser* WebParser()
{
    return ParserByIndex(WebParserIndex());
}

QString DefaultExtForFilter(const QString& Name)
{
    const TStrings& filters = FileFilters();
    return DefaultExtOf(filters, filters.IndexOfName(Name));
}

QString DefaultExtAt(int I)
{
    const TStrings& filters = FileFilters();
    // FilterEntryLine turns the dialogs' filter index into the index of a line of the filters
    // text.
    return DefaultExtOf(filters, FilterEntryLine(filters, I));
}

void SetEditableExts(const QString& Text)
{
    EditableExts() = Text;
}

bool IsEditableFile(const QString& FileName)
{
    // Only the last path component is tested, so a dot in a directory name does not count as an
    // extension.
    const QString name = NamePart(FileName);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // "README" and "name." both count as having no extension, so they are editable without any
    // pattern check.
    if (dot < 0 || dot == name.size() - 1)
        return true;
    // Each line is matched as a patterns text, so a full filters text with "Name=" prefixes works
    // too. Blank lines give no patterns and so match nothing.
    const QStringList lines = EditableExts().split(QRegularExpression(QStringLiteral("[\r\n]+")));
    for (const QString& line : lines) {
        if (MatchesFilterPatterns(name, line))
            return true;
    }
    return false;
}

QString ParserSettingsKey()
{
    return MainFormRegKey + QStringLiteral("Parsers\\");
}

void SaveParserSettings(const TStrings& List)
{
    for (int i = 0; i < List.Count(); ++i) {
        TCustomSyntaxMemoParser* parser = ParserOf(List, i);
        if (!parser)
            continue;
        // exchange sets UseRegistry for the save and keeps the earlier value, which is restored on
        // both the normal and the exception paths.
        const bool allowed = std::exchange(parser->UseRegistry, true);
        parser->RegistryKey = ParserSettingsKey();
        try {
            parser->SaveToRegistry();
        } catch (...) {
            parser->UseRegistry = allowed;
            // The exception stops the loop, so the parsers after the failing one are not saved.
            throw;
        }
        parser->UseRegistry = allowed;
    }
}

QStringList LoadParserSettings(const TStrings& List)
{
    QStringList faults;
    for (int i = 0; i < List.Count(); ++i) {
        if (TCustomSyntaxMemoParser* parser = ParserOf(List, i)) {
            try {
                parser->LoadFromRegistry(false, ParserSettingsKey());
            } catch (const Exception& E) {
                // A failing parser only adds its message; the loop goes on with the next parser.
                faults += E.Message;
            }
        }
    }
    return faults;
}
