// TLanguageParsersTest: a test with the seven language parsers made from their embedded images;
// the languages' style numbers; and an editor's text and Styles, the style of every character it
// shows.
#pragma once

#include "editor/custom_syntax_memo.h"
#include "editor/language/sm_settings.h"
#include "highlighter/language_parsers.h"
#include "highlighter/syntax_memo_parser.h"

#include "platform/rtl/object.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Styles shared by all languages.
enum { Text, Comment, Reserved, Identifier, String, Number, Symbol, Directive, Url, Mail };
// The languages' own.
enum { DocComment = 10, Builtin = 10, Tag = 10, Attribute, Value, Entity, Script, Style, Server };

// A run of characters in one style.
using TSpan = std::pair<int, std::string>;

class TLanguageParsersTest : public ::testing::Test {
protected:
    TComponent owner_;
    std::vector<TSyntaxMemoParser*> parsers_ = CreateLanguageParsers(&owner_);

    // The parser of that component name.
    TSyntaxMemoParser& Parser(const char* ComponentName)
    {
        for (TSyntaxMemoParser* parser : parsers_) {
            if (parser->Name == QLatin1String(ComponentName))
                return *parser;
        }
        throw std::runtime_error(ComponentName);
    }
};

inline std::string AllText(TCustomSyntaxMemo& Memo)
{
    return Memo.TextStore().GetText(0, Memo.TextLength());
}

// The style of every character, as the editor shows them.
inline std::vector<int> Styles(TCustomSyntaxMemo& Memo, TSyntaxMemoParser& Parser)
{
    std::vector<std::uint8_t> bytes(std::size_t(Memo.TextLength()));
    Memo.GetTokenBytes(bytes, nullptr);
    std::vector<int> styles;
    for (const std::uint8_t token : bytes)
        styles.push_back(Parser.Settings().GetTokenStyle(token));
    return styles;
}
