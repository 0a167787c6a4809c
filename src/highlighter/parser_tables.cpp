// The empty parser tables.
#include "highlighter/parser_tables.h"

const TParserTables& TParserTables::Empty()
{
    static const TParserTables empty;
    return empty;
}
