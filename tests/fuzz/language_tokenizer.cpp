// Fuzz target: the first byte chooses one of the seven language parsers, the rest is a text. Every
// token is at least one character long, the tokens cover the text, nothing is raised, a scan that
// pauses tokens at line ends gives the same tokens, and one resumed at the start of a line in the
// state the line before ended in gives the tokens the scan from the start gave there.
#include "editor/document/ed_stream.h"
#include "editor/document/memo_core.h"
#include "editor/document/text_store.h"
#include "highlighter/language_parsers.h"
#include "highlighter/syntax_memo_parser.h"
#include "../highlighter/token_scan.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr int MaxRestarts = 8;

const std::vector<TSyntaxMemoParser*>& Parsers()
{
    static TComponent owner;
    static const std::vector<TSyntaxMemoParser*> parsers = CreateLanguageParsers(&owner);
    return parsers;
}

std::vector<std::uint8_t> TokenBytes(TSyntaxMemoParser& Parser, TMemoCore& Memo, int From, int Context)
{
    TTokenScan scan = ScanTokenBytes(Parser, Memo, From, Context);
    if (scan.BadStart >= 0)
        std::abort();
    return std::move(scan.Bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    TSyntaxMemoParser& parser = *Parsers()[data[0] % Parsers().size()];
    TMemoCore memo;
    memo.SetText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::vector<std::uint8_t> bytes = TokenBytes(parser, memo, 0, 0);
    if (int(bytes.size()) != memo.TextLength())
        std::abort();
    TLineStates pool;
    const TLineScan lines = ScanLines(parser, memo, 0, nullptr, pool);
    if (lines.Bytes != bytes)
        std::abort();
    int restarts = 0;
    for (const auto& [from, state] : lines.LineEnds) {
        if (!state)
            continue;
        if (restarts++ == MaxRestarts)
            break;
        const std::vector<std::uint8_t> resumed = ScanLines(parser, memo, from, state, pool).Bytes;
        if (!std::equal(resumed.begin(), resumed.end(), bytes.begin() + std::ptrdiff_t(from), bytes.end()))
            std::abort();
    }
    return 0;
}
