// TEditorArea: what the editor takes from the settings and its files: the document filters the
// editor opens and the file dialogs offer, the parsers named by them with their stored settings,
// and the code templates.
#include "app/editor_area/editor_area.h"

#include "dialogs/ag_file_dialogs.h"
#include "editor/language/sm_settings.h"
#include "editor/parser_repository.h"
#include "editor/syntax_memo.h"
#include "editor/templates/code_templates.h"
#include "highlighter/syntax_memo_parser.h"
#include "platform/rtl/application.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/string_list.h"
#include "platform/system/program_folder.h"
#include "platform/ui/message_dialogs.h"
#include "routines/name_checks.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"

#include <QFileInfo>

namespace {

// The code templates' file in the program's folder.
QString CodeTemplatesPath()
{
    return ProgramFolder() + QStringLiteral("codetpl.tpl");
}

} // namespace

void TEditorArea::ApplyEditFileFilters()
{
    const TStrings& filters = *AppSettings()->EditFileFilters();
    SetEditableExts(filters.Text());
    editFileFilter_ = BuildFileFilter(filters);
    // The editor's dialogs list the same filters, so that the save dialog's choice names the
    // filter whose default extension a bare name gets.
    documents_->SetFileFilter(editFileFilter_);
    dlgOpen_->Filter = editFileFilter_;
}

void TEditorArea::FillParserList()
{
    TStringList& list = *ParserList();
    list.Clear();
    for (TSyntaxMemoParser* parser :
         {parserHTML_, parserPlainText_, parserPascal_, parserANSIC_, parserVB_, parserJava_, parserSQL_})
        list.AddObject(QString(), parser);
    // Parser i takes the name of filter entry i, counted as the file dialogs count them, so that a
    // line without "=" shifts no parser off its entry.
    const TStrings& filters = *AppSettings()->EditFileFilters();
    for (int i = 0; i < list.Count(); ++i) {
        const int line = FilterEntryLine(filters, i);
        if (line < 0)
            break;
        const QString name = filters.Names(line);
        const auto* parser = static_cast<TSyntaxMemoParser*>(list.Objects(i));
        if (name.compare(parser->LanguageName(), Qt::CaseInsensitive) == 0)
            list.SetStrings(i, name);
    }
}

void TEditorArea::LoadStoredParserSettings()
{
    const QStringList unreadable = LoadParserSettings(*ParserList());
    if (unreadable.isEmpty())
        return;
    MessageDlg(unreadable.join(QLatin1Char('\n')) +
                   QStringLiteral("\n\nThe program goes on with the default settings in their place, and "
                                  "saves those over them when it saves its settings."),
               mtWarning, {mbOK});
}

std::vector<TCustomSyntaxMemoParser*> TEditorArea::LanguageParsers() const
{
    std::vector<TCustomSyntaxMemoParser*> parsers;
    TCustomSyntaxMemoParser* shown = synMemo_->CurrentParser();
    if (shown)
        parsers.push_back(shown);
    const TStringList& list = *ParserList();
    for (int i = 0; i < list.Count(); ++i) {
        auto* parser = dynamic_cast<TCustomSyntaxMemoParser*>(list.Objects(i));
        if (parser && parser != shown)
            parsers.push_back(parser);
    }
    return parsers;
}

void TEditorArea::LoadCodeTemplates()
{
    auto loaded = std::make_shared<TCodeTemplates>();
    if (QFileInfo::exists(CodeTemplatesPath())) {
        try {
            loaded->LoadFromFile(CodeTemplatesPath());
            // A parser whose settings are not read yet takes them once they are.
            for (TCustomSyntaxMemoParser* parser : LanguageParsers())
                parser->ApplyToSettings([loaded](TSM_Settings& Settings) { Settings.CodeTemplates().Assign(*loaded); });
        } catch (const Exception& E) {
            engine_.AddLogLine(QStringLiteral("* ") + E.Message);
        }
    }
    savedTemplates_ = loaded->ToText();
}

// A parser whose settings were never read holds the templates it was given, unchanged.
void TEditorArea::SaveCodeTemplates()
{
    for (const TCustomSyntaxMemoParser* parser : LanguageParsers()) {
        if (!parser->ContentsRead())
            continue;
        const TCodeTemplates* templates = &parser->Settings().CodeTemplates();
        if (templates->ToText() == savedTemplates_)
            continue;
        try {
            templates->SaveToFile(CodeTemplatesPath());
        } catch (const Exception& E) {
            // The changed templates are not kept: the user is told, as of the other settings files.
            engine_.AddLogLine(QStringLiteral("* ") + E.Message);
            TApplication::ReportException(E);
        }
        return;
    }
}
