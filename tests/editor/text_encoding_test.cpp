// A document's encoding told from its bytes as they load: UTF-8 only for valid UTF-8 that shows it
// (a multi-byte character, the byte-order mark, a charset declaration), Windows-1252 otherwise.
#include "editor/custom_syntax_memo.h"
#include "editor/document/text_encoding.h"

#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TextEncoding, TheBytesTellAUtf8Page)
{
    struct Case {
        std::vector<std::string> blocks; // fed one after another
        TTextEncoding encoding;
    };
    const auto utf8 = TTextEncoding::Utf8;
    const auto ansi = TTextEncoding::Windows1252;
    const Case cases[] = {
        {{"plain ASCII\n"}, ansi},
        {{""}, ansi},
        {{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"}, utf8},
        {{"caf\xe9"}, ansi},
        {{"\xef\xbb\xbfplain"}, utf8},
        {{"\xef\xbb"}, ansi},
        {{"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"}, utf8},
        {{"<META CHARSET = 'UTF-8'>"}, utf8},
        {{"<meta charset=\"iso-8859-1\">"}, ansi},
        // A declaration does not make invalid bytes UTF-8.
        {{"<meta charset=\"utf-8\">caf\xe9"}, ansi},
        // Overlong forms, surrogates, bytes past U+10FFFF and a sequence cut off at the end.
        {{"\xc0\xaf"}, ansi},
        {{"\xe0\x80\xaf"}, ansi},
        {{"\xed\xa0\x80"}, ansi},
        {{"\xf4\x90\x80\x80"}, ansi},
        {{"\xe2\x82"}, ansi},
        {{"\xc3\xa9\xa9"}, ansi},
        // A character and a declaration cut by the read blocks.
        {{"caf\xc3", "\xa9"}, utf8},
        {{"<meta chars", "et=utf-8>"}, utf8},
        {{"<meta charset=", " \t'utf8'>"}, utf8},
        {{std::string(40, 'x') + "charset =\r\n", std::string(40, ' ') + "UTF-8"}, utf8},
        // Only a whole declaration counts, wherever it stands among words that start like one.
        {{"charset: utf-8 charset=utf- charset=\"  Utf8\""}, utf8},
        {{"ccharsetCharSet=utf8"}, utf8},
        {{"charset=utf", "-"}, ansi},
        {{"charset=\"\"utf-8"}, ansi},
        {{"\xef", "\xbb\xbf"}, utf8},
    };
    for (const Case& c : cases) {
        TEncodingSniffer sniffer;
        std::string all;
        for (const std::string& block : c.blocks) {
            sniffer.Feed(block);
            all += block;
        }
        EXPECT_EQ(sniffer.Verdict(), c.encoding) << testing::PrintToString(all);
    }
}

TEST(TextEncoding, ALoadedFileMarksItsStoreAndNewTextIsWindows1252)
{
    TCustomSyntaxMemo memo;
    const auto load = [&](const std::string& Bytes) {
        TMemoryStream stream;
        stream.WriteBuffer(Bytes.data(), std::int64_t(Bytes.size()));
        stream.SetPosition(0);
        memo.LoadFromStream(stream);
    };
    // The first multi-byte character lies past the first read block.
    load(std::string(20000, 'x') + "\xc3\xa9");
    EXPECT_EQ(memo.TextEncoding(), TTextEncoding::Utf8);
    EXPECT_EQ(memo.TextBytes(QStringLiteral("\u00e9\u20ac")), "\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(memo.TextString("\xc3\xa9"), QStringLiteral("\u00e9"));
    memo.Clear();
    EXPECT_EQ(memo.TextEncoding(), TTextEncoding::Windows1252);
    EXPECT_EQ(memo.TextBytes(QStringLiteral("\u00e9\u20ac")), "\xe9\x80");
    load(std::string(20000, 'x') + "\xe9\xc3\xa9");
    EXPECT_EQ(memo.TextEncoding(), TTextEncoding::Windows1252);
}
