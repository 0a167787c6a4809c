// The parser's compile routine: the script lexer and the section compilers run over a script.
#include "highlighter/section_compiler.h"
#include "highlighter/sym_compiler.h"
#include "highlighter/syntax_memo_parser.h"

#include "platform/rtl/streams.h"
#include "platform/system/files.h"

#include <QFileInfo>

// Clears the tables and compiles the stream. On any failure, ScriptLine and ScriptColumn are set
// to the error's position and the exception goes on to the caller. That position is the one an
// ESYM_COMP_ERROR carries, or else the lexer's current position if the lexer was created.
void TSyntaxMemoParser::CompileScript(TStream& Stream)
{
    DropUnreadProperty();
    ResetTables();
    const QString folder = script_.isEmpty() ? QString() : QFileInfo(script_).path();
    std::unique_ptr<TSYM_Compiler> lexer;
    try {
        lexer = std::make_unique<TSYM_Compiler>(Stream, folder);
        lexer->NextToken();
        TSectionCompiler(*this, *lexer).Run();
    } catch (const ESYM_COMP_ERROR& e) {
        ScriptLine = e.Line;
        ScriptColumn = e.Column;
        throw;
    } catch (...) {
        if (lexer) {
            ScriptLine = lexer->Line();
            ScriptColumn = lexer->Column();
        }
        throw;
    }
    ScriptLine = lexer->Line();
    ScriptColumn = lexer->Column();
    TParserTables& tables = EditTables();
    // After compiling, any context with no states of its own takes the default states.
    for (TSM_StateSet& context : tables.ContextStates) {
        if (context.IsEmpty())
            context = tables.DefaultStates;
    }
    tables.NoStateTables = tables.StateTableStates.IsEmpty();
}

void TSyntaxMemoParser::CompileScriptFile()
{
    // Without a script name, or when the file does not exist, nothing is compiled and the editors
    // are not refreshed.
    if (script_.isEmpty() || !FileExists(script_))
        return;
    TMemoryStream stream;
    stream.LoadFromFile(script_);
    CompileScript(stream);
    RefreshEditors();
}
