// The settings stream.
#include "editor/language/sm_settings.h"

#include "editor/document/table_stream.h"

#include "platform/rtl/ansi_codec.h"
#include "platform/rtl/streams.h"

namespace {

// The gutter font follows only in streams newer than this version.
constexpr std::int32_t LastVersionWithoutGutterFont = 50;

// Bytes per stored item, at the least.
constexpr int StyleEffectStreamSize = 1 + 1 + 4 + 4 + 1 + 1 + 1 + 4;
// These minimum sizes let ReadCount weigh a count against the bytes left. A token entry is its
// index byte followed by its style byte.
constexpr int TokenStyleStreamSize = 2;
// An editable entry is a long string's 4-byte length (with an empty name) followed by the style
// byte.
constexpr int EditableStyleStreamSize = 4 + 1;
// A table takes 32 bytes of state set, the end spec's length, the case flag and the word count.
constexpr int KeywordTableStreamSize = 32 + 4 + 4 + 4;
// A word takes its string length and its token.
constexpr int KeywordStreamSize = 4 + 4;

void WriteText(TStream& Stream, const QString& Text)
{
    WriteLongString(Stream, EncodeAnsi(Text));
}

QString ReadText(TStream& Stream)
{
    return DecodeAnsi(ReadLongString(Stream));
}

[[noreturn]] void BadData()
{
    // This is raised for data that reads correctly but breaks a rule, such as a default tab below
    // 1.
    throw EReadError(QStringLiteral("Stream read error"));
}

} // namespace

// The order of writing must match LoadFromStream field for field. It is the three texts, eleven
// integers, styles, tokens, editable styles, 32 tab columns, the font, four default flags, the
// keyword tables, the three owned lists and, for newer versions, the gutter font.
void TSM_Settings::SaveToStream(TStream& Stream) const
{
    WriteText(Stream, ExampleText);
    WriteText(Stream, Name);
    WriteText(Stream, WrapOverride);
    for (const std::int32_t value :
         {std::int32_t(Options), Margin, RightMargin, WrapAtColumn, Gutter, IndentStep, MarginColor,
          GutterColor, SelTextColor, SelTextBack, TabDefault})
        WriteInteger(Stream, value);

    // Only styles in use are written, each with its index, so the count comes first. A style that
    // is left out gets its default on load, because loading starts from SetDefaults.
    WriteInteger(Stream, std::int32_t(std::count_if(styleEffects_.begin(), styleEffects_.end(),
                                                    [](const TSM_StyleEffect& e) { return e.InUse != 0; })));
    for (std::size_t style = 0; style < styleEffects_.size(); ++style) {
        const TSM_StyleEffect& effect = styleEffects_[style];
        if (!effect.InUse)
            continue;
        WriteByte(Stream, std::uint8_t(style));
        WriteByte(Stream, std::uint8_t(effect.FontStyles));
        WriteInteger(Stream, effect.Foreground);
        WriteInteger(Stream, effect.Background);
        WriteByte(Stream, effect.UseDefaultForeground);
        WriteByte(Stream, effect.UseDefaultBackground);
        WriteByte(Stream, effect.Hotspot);
        // InUse is written as a full integer after the byte fields, which is where ReadStyles
        // expects it.
        WriteInteger(Stream, effect.InUse);
    }

    // Tokens mapped to style 0 are skipped. The defaults already map every token to style 0, so
    // nothing is lost.
    WriteInteger(Stream, std::int32_t(std::count_if(TokenStyles.begin(), TokenStyles.end(),
                                                    [](std::uint8_t s) { return s != 0; })));
    for (std::size_t token = 0; token < TokenStyles.size(); ++token) {
        if (TokenStyles[token] == 0)
            continue;
        WriteByte(Stream, std::uint8_t(token));
        WriteByte(Stream, TokenStyles[token]);
    }

    // Unnamed entries are skipped, so the stream holds the named ones packed. On load any gaps
    // close up: named entries 2 and 5 come back as entries 1 and 2.
    WriteInteger(Stream,
                 std::int32_t(std::count_if(editableStyles_.begin(), editableStyles_.end(),
                                            [](const TSM_EditableStyle& e) { return !e.Name.isEmpty(); })));
    for (const TSM_EditableStyle& entry : editableStyles_) {
        if (entry.Name.isEmpty())
            continue;
        WriteText(Stream, entry.Name);
        WriteByte(Stream, entry.Style);
    }

    for (const std::int32_t column : TabColumns)
        WriteInteger(Stream, column);
    WriteText(Stream, FontName);
    WriteInteger(Stream, FontSize);
    WriteByte(Stream, FontCharSet);
    for (const std::uint8_t flag :
         {DefaultMarginColor, DefaultSelTextColor, DefaultSelTextBack, DefaultGutterColor})
        WriteByte(Stream, flag);

    // Empty slots are left out and slot positions are not stored. Loading re-adds each table
    // through AddKeywordTable, which puts it in the first free slot.
    WriteInteger(Stream, std::int32_t(std::count_if(keywordTables_.begin(), keywordTables_.end(),
                                                    [](const auto& t) { return t.has_value(); })));
    for (const std::optional<TKeywordTable>& table : keywordTables_) {
        if (!table)
            continue;
        WriteStateSet(Stream, table->States);
        WriteLongString(Stream, table->EndSpec);
        WriteInteger(Stream, table->CaseFlag);
        WriteInteger(Stream, std::int32_t(table->Words.size()));
        for (const TKeywordTableWord& word : table->Words) {
            WriteLongString(Stream, word.Word);
            WriteInteger(Stream, word.Token);
        }
    }

    // Each owned list writes its own section, in the same order LoadFromStream reads them.
    autoReplace_->SaveToStream(Stream);
    codeTemplates_->SaveToStream(Stream);
    keyController_->SaveToStream(Stream);

    // A stream of version 50 or below ends before the gutter font.
    if (StreamVersion > LastVersionWithoutGutterFont) {
        WriteText(Stream, gutterFont_.Name);
        WriteInteger(Stream, gutterFont_.Size);
        WriteByte(Stream, gutterFont_.CharSet);
        WriteInteger(Stream, gutterFont_.Color);
        WriteByte(Stream, gutterFont_.Style);
    }
}

void TSM_Settings::ReadStyles(TStream& Stream)
{
    // The limit and the bytes per entry let ReadCount refuse a count above 256, or one the
    // remaining data cannot hold.
    const std::int32_t styles = ReadCount(Stream, 256, StyleEffectStreamSize);
    for (std::int32_t i = 0; i < styles; ++i) {
        // A repeated index overwrites the earlier entry. Styles that are not listed keep the
        // defaults from SetDefaults.
        const std::uint8_t style = ReadByte(Stream);
        TSM_StyleEffect effect;
        effect.FontStyles = ReadByte(Stream);
        effect.Foreground = ReadInteger(Stream);
        effect.Background = ReadInteger(Stream);
        effect.UseDefaultForeground = ReadByte(Stream);
        effect.UseDefaultBackground = ReadByte(Stream);
        effect.Hotspot = ReadByte(Stream);
        effect.InUse = ReadInteger(Stream);
        styleEffects_[style] = effect;
    }
    // Fonts made for the old effects are dropped; the next UpdateStyleFonts remakes them.
    FreeStyleFonts();

    const std::int32_t tokens = ReadCount(Stream, 256, TokenStyleStreamSize);
    for (std::int32_t i = 0; i < tokens; ++i) {
        const std::uint8_t token = ReadByte(Stream);
        // The index is a byte, so it always falls inside the 256 token entries.
        TokenStyles[token] = ReadByte(Stream);
    }

    // Stored packed: the named entries become entries 1..k.
    const std::int32_t editable = ReadCount(Stream, EditableStyleCount, EditableStyleStreamSize);
    for (std::int32_t i = 0; i < editable; ++i) {
        // ReadCount limits i to below EditableStyleCount, so the index stays in the array. Entries
        // after the k read here keep their defaults.
        TSM_EditableStyle& entry = editableStyles_[std::size_t(i)];
        // Names longer than MaxNameLength are cut to that length.
        entry.Name = ReadText(Stream).left(TSM_EditableStyle::MaxNameLength);
        entry.Style = ReadByte(Stream);
    }
}

void TSM_Settings::ReadKeywordTables(TStream& Stream)
{
    // At most KeywordTableSlots tables are accepted.
    const std::int32_t tables = ReadCount(Stream, KeywordTableSlots, KeywordTableStreamSize);
    for (std::int32_t t = 0; t < tables; ++t) {
        const TSM_StateSet states = ReadStateSet(Stream);
        const QByteArray endSpec = ReadLongString(Stream);
        const auto caseFlag = std::uint8_t(ReadInteger(Stream));
        // There is no limit of its own here; the count is held to the data by the bytes each word
        // needs.
        const std::int32_t count = ReadCount(Stream, INT32_MAX, KeywordStreamSize);
        std::vector<TKeywordTableWord> words(static_cast<std::size_t>(count));
        for (TKeywordTableWord& word : words) {
            word.Word = ReadLongString(Stream);
            word.Token = ReadInteger(Stream);
        }
        // Each table is checked by AddKeywordTable. A clash raises EKeywords and stops the load,
        // leaving the fields read so far in place.
        AddKeywordTable(states, endSpec, caseFlag, words);
    }
}

void TSM_Settings::LoadFromStream(TStream& Stream)
{
    // Anything the stream leaves out keeps its default: styles not in use, tokens on style 0,
    // unnamed editable entries. In a stream of version 50 or below, the gutter font is left as it
    // was, since SetDefaults keeps it.
    SetDefaults();
    ExampleText = ReadText(Stream);
    Name = ReadText(Stream);
    WrapOverride = ReadText(Stream);
    Options = std::uint32_t(ReadInteger(Stream));
    // These pointers are in the same order as the eleven values SaveToStream writes.
    for (std::int32_t* field : {&Margin, &RightMargin, &WrapAtColumn, &Gutter, &IndentStep, &MarginColor,
                                &GutterColor, &SelTextColor, &SelTextBack, &TabDefault})
        *field = ReadInteger(Stream);
    // Tab stops are multiples of the default tab.
    if (TabDefault < 1)
        BadData();

    ReadStyles(Stream);
    // Exactly 32 integers are read, with no count, just as they were written.
    for (std::int32_t& column : TabColumns)
        column = ReadInteger(Stream);
    FontName = ReadText(Stream);
    FontSize = ReadInteger(Stream);
    FontCharSet = ReadByte(Stream);
    for (std::uint8_t* flag :
         {&DefaultMarginColor, &DefaultSelTextColor, &DefaultSelTextBack, &DefaultGutterColor})
        *flag = ReadByte(Stream);
    ReadKeywordTables(Stream);

    // The owned lists read their sections in the order SaveToStream wrote them.
    autoReplace_->LoadFromStream(Stream);
    codeTemplates_->LoadFromStream(Stream);
    keyController_->LoadFromStream(Stream);

    if (StreamVersion > LastVersionWithoutGutterFont) {
        TGutterFont font;
        font.Name = ReadText(Stream);
        font.Size = ReadInteger(Stream);
        font.CharSet = ReadByte(Stream);
        font.Color = ReadInteger(Stream);
        font.Style = ReadByte(Stream);
        // SetGutterFont also repaints the attached editors.
        SetGutterFont(font);
    }
}
