// Copying the editor's data objects through a stream, and style fonts.
#include "editor/language/sm_base.h"
#include "editor/language/style_font.h"
#include "editor/document/syntax_memo_error.h"
#include "foreign_object.h"

#include "platform/rtl/streams.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// A minimal TSM_Base whose stream form is an int32 count followed by that many int32 words; the
// test below relies on Clone and Assign reaching these two methods and NewInstance.
class TWordTable : public TSM_Base {
public:
    std::vector<std::int32_t> Words;

    // The count goes first so LoadFromStream knows how many words follow; an empty vector writes
    // only the four count bytes.
    void SaveToStream(TStream& Stream) const override
    {
        const std::int32_t count = std::int32_t(Words.size());
        Stream.WriteBuffer(&count, sizeof count);
        Stream.WriteBuffer(Words.data(), std::int64_t(Words.size() * sizeof(std::int32_t)));
    }
    void LoadFromStream(TStream& Stream) override
    {
        std::int32_t count = 0;
        // Reads the count before the words and resizes to it, so the buffer handed to ReadBuffer
        // is exactly large enough.
        Stream.ReadBuffer(&count, sizeof count);
        Words.resize(std::size_t(count));
        Stream.ReadBuffer(Words.data(), std::int64_t(Words.size() * sizeof(std::int32_t)));
    }

protected:
    // Gives Clone a fresh object of the right type to load into, which is why the dynamic_cast to
    // TWordTable below succeeds.
    std::unique_ptr<TSM_Base> NewInstance() const override { return std::make_unique<TWordTable>(); }
};

} // namespace

TEST(SMBase, CloneAndAssignCopyThroughAStream)
{
    TWordTable table;
    table.Words = {3, 1, 4};
    const std::unique_ptr<TSM_Base> copy = table.Clone();
    auto* clone = dynamic_cast<TWordTable*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Words, table.Words);

    TWordTable target;
    target.Words = {9};
    // Assign replaces the old {9} outright rather than appending to it.
    target.Assign(table);
    EXPECT_EQ(target.Words, table.Words);

    try {
        // An object of another type is rejected with ESyntaxMemo, and its message names both
        // classes.
        target.Assign(TForeign());
        ADD_FAILURE() << "no exception";
    } catch (const ESyntaxMemo& e) {
        EXPECT_EQ(e.Message, "Cannot assign a TForeign to TWordTable");
    }
    // The failed Assign leaves the earlier copy in place.
    EXPECT_EQ(target.Words, table.Words);
}

TEST(StyleFont, SizeFollowsTheDeviceResolutionAndStyleBitsTheLook)
{
    struct Case {
        int points;
        int dpi;
        int style;
        int pixels;
    };
    // Pixels are points times dpi over 72, rounded half away from zero: 10 * 96 / 72 = 13.33 gives
    // 13, and 10 * 600 / 72 = 83.33 gives 83.
    const Case cases[] = {
        {10, 96, 0, 13},                                // 13.33 rounds down
        {9, 96, 0, 12},                                 // exactly 12
        {11, 96, fsBold, 15},                           // 14.67 rounds up
        {3, 12, fsItalic | fsUnderline, 1},             // 0.5 rounds away from zero
        {10, 600, fsStrikeOut | fsBold | fsItalic, 83}, // a printer
    };
    for (const Case& c : cases) {
        // The last argument is the character set, which comes back unchanged as Charset.
        const TStyleFont style = CreateStyleFont(QStringLiteral("Courier New"), c.points, c.style, c.dpi, 1);
        EXPECT_EQ(style.Font.pixelSize(), c.pixels) << c.points << "pt at " << c.dpi;
        EXPECT_EQ(style.Font.bold(), (c.style & fsBold) != 0);
        EXPECT_EQ(style.Font.italic(), (c.style & fsItalic) != 0);
        EXPECT_EQ(style.Font.underline(), (c.style & fsUnderline) != 0);
        EXPECT_EQ(style.Font.strikeOut(), (c.style & fsStrikeOut) != 0);
        EXPECT_EQ(style.Font.family(), "Courier New");
        EXPECT_EQ(style.Charset, 1);
    }
}
