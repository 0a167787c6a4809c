// The editor control's properties kept in its settings, with their setter rules, the option set,
// applying the settings, the text's left edge, position conversions and the search-failure report.
#include "editor/custom_syntax_memo.h"

#include "editor/document/syntax_memo_error.h"
#include "editor/language/sm_settings.h"
#include "editor/language/tab_columns.h"

#include "platform/rtl/resource_strings.h"
#include "platform/ui/message_dialogs.h"

#include <array>
#include <cmath>

namespace {

// The option word's bit of each member of the set, in the set's order.
constexpr std::array<std::uint32_t, SyntaxMemoOptionCount> OptionBits = {
    OPT_SYNTAX_HIGHLIGHT, OPT_PRINT_WRAP,        OPT_PRINT_LINENOS,      OPT_PRINT_FILENAME,
    OPT_PRINT_DATE,       OPT_PRINT_PAGENOS,     OPT_WORDWRAP,           OPT_AUTOINDENT,
    OPT_TABCOLUMN,        OPT_WRAP_OVERRIDE,     OPT_WORD_SELECT,        OPT_SHOW_RIGHT_MARGIN,
    OPT_SHOW_GUTTER,      OPT_SHOW_WRAPCOLUMN,   OPT_TITLE_AS_FILENAME,  OPT_PROCESS_DROP_FILES,
    OPT_BLOCK_CURSOR,     OPT_WRAP_GLYPH,        OPT_COLUMN_TRACK,       OPT_USE_TAB,
    OPT_SMART_FILL,       OPT_OLE_DRAG_SOURCE,   OPT_CARET_AFTER_EOL,    OPT_LINE_NUMBERS,
    OPT_SHOW_CONTROL_CHARS,
};

// The smallest gutter, and the largest as a percentage of the client width.
constexpr int MinGutter = 34;
constexpr int MaxGutterPercent = 20;
// The largest indent step SetIndentStep accepts; values outside 1 to this bound are dropped
// without notice.
constexpr int MaxIndentStep = 19;

} // namespace

// Maps one member of the option set to its bit in the option word by its position in OptionBits,
// so the member order and the table order must match.
std::uint32_t OptionBit(TSyntaxMemoOption Option)
{
    return OptionBits[std::size_t(Option)];
}

// Member n of the set is bit n of Options, and each member present turns on the word bit
// OptionBits[n]. For example, a set with bits 0 and 6 gives OPT_SYNTAX_HIGHLIGHT | OPT_WORDWRAP.
std::uint32_t OptionsToWord(TSyntaxMemoOptions Options)
{
    std::uint32_t word = 0;
    for (int member = 0; member < SyntaxMemoOptionCount; ++member) {
        if (Options & (1u << member))
            word |= OptionBits[std::size_t(member)];
    }
    return word;
}

// Reverses OptionsToWord; word bits that have no entry in OptionBits are dropped, so a round trip
// through the set keeps only the listed bits.
TSyntaxMemoOptions WordToOptions(std::uint32_t Word)
{
    TSyntaxMemoOptions options = 0;
    for (int member = 0; member < SyntaxMemoOptionCount; ++member) {
        if (Word & OptionBits[std::size_t(member)])
            options |= 1u << member;
    }
    return options;
}

// --- the option word ---

std::uint32_t TCustomSyntaxMemo::OptionWord() const
{
    return settings_->Options;
}

// Stores a new option word and reacts only to the bits that changed; Quiet skips the caret scroll
// and the repaint.
void TCustomSyntaxMemo::SetOptionWord(std::uint32_t Word, bool Quiet)
{
    // Both tests must come before the store overwrites the old word. XOR finds a toggled word-wrap
    // bit, and Word & ~old finds the control-character bit being newly turned on, so turning it
    // off rebuilds no fonts.
    const bool wrapChanged = (settings_->Options ^ Word) & OPT_WORDWRAP;
    const bool glyphsWanted = (Word & ~settings_->Options) & OPT_SHOW_CONTROL_CHARS;
    settings_->Options = Word;
    // The glyphs that show blanks, TABs and line ends are made with the style fonts.
    if (glyphsWanted)
        settings_->UpdateStyleFonts();
    // Drop acceptance follows the word on every call, whether or not the bit changed.
    setAcceptDrops(Word & OPT_PROCESS_DROP_FILES);
    if (wrapChanged) {
        // The core's own wrap flag is kept in step with the option word, and the view goes back to
        // the first column whichever way wrap changed.
        TMemoCore::WordWrap = Word & OPT_WORDWRAP;
        leftColumn_ = 0;
        // Null ends re-wrap the whole text, and this is done only once the control is ready.
        if (ready_)
            ReWrap(nullptr, nullptr);
    }
    if (Quiet)
        return;
    ScrollCaretIntoView();
    Invalidate();
}

TSyntaxMemoOptions TCustomSyntaxMemo::Options() const
{
    return WordToOptions(OptionWord());
}

void TCustomSyntaxMemo::SetOptions(TSyntaxMemoOptions Value)
{
    // The new word is sent as the SM_OPTIONS message with smSet rather than stored directly; the
    // scroll bars are then updated because wrapping changes the line count and widths.
    Perform(sm::SM_OPTIONS, sm::smSet, win::LPARAM(OptionsToWord(Value)));
    UpdateScrollBars();
}

bool TCustomSyntaxMemo::GetWordWrap() const
{
    // Read from the option word, not from the core's WordWrap flag.
    return OptionWord() & OPT_WORDWRAP;
}

void TCustomSyntaxMemo::SetWordWrap(bool Value)
{
    // Only the word-wrap bit changes; every other option keeps its current value.
    const std::uint32_t word = Value ? OptionWord() | OPT_WORDWRAP : OptionWord() & ~OPT_WORDWRAP;
    Perform(sm::SM_OPTIONS, sm::smSet, win::LPARAM(word));
}

// --- applying the settings ---

void TCustomSyntaxMemo::ApplySettings()
{
    // Measure runs after setFont and the tab stops are set, so it sees the new values.
    const QFont wanted(settings_->FontName, settings_->FontSize);
    // fontChanging_ stays true while setFont runs, so a nested ApplySettings skips the font step;
    // the font is replaced only when the family or point size differs.
    if (!fontChanging_ && (font().family() != wanted.family() || font().pointSize() != wanted.pointSize())) {
        fontChanging_ = true;
        setFont(wanted);
        fontChanging_ = false;
    }
    TabStops = settings_->TabStops();
    TMemoCore::WordWrap = settings_->Options & OPT_WORDWRAP;
    Measure();
    Invalidate();
    settings_->UpdateStyleFonts();
    // A parser whose settings turned word wrap off leaves wrapped lines to join.
    if (ready_ && (TMemoCore::WordWrap || reWrapNeeded_))
        ReWrap(nullptr, nullptr);
    // The pending flag is cleared even when no re-wrap ran, for example while the control is not
    // ready.
    reWrapNeeded_ = false;
    Changed();
    UpdateScrollBars();
}

// Every editor showing the active parser's settings is refreshed by the parser; without one the
// control re-applies its own settings.
void TCustomSyntaxMemo::RefreshView()
{
    if (TCustomSyntaxMemoParser* parser = CurrentParser())
        parser->RefreshEditors();
    else
        Perform(sm::SM_APPLYSETTINGS, 0, 0);
}

// --- properties ---

int TCustomSyntaxMemo::Gutter() const
{
    return settings_->Gutter;
}

// Accepts 0 (no gutter), or a width of at least MinGutter pixels that is at most MaxGutterPercent
// of the client width; any other value is ignored. With a 400-pixel client, 80 gives 20% and is
// kept, while 84 gives 21% and is dropped.
void TCustomSyntaxMemo::SetGutter(int Value)
{
    // Without a client width the percentage cannot be computed, so nothing is set.
    if (clientWidth_ <= 0)
        return;
    const int percent = int(std::lround(double(Value) * 100 / clientWidth_));
    if (Value != 0 && (Value < MinGutter || percent > MaxGutterPercent))
        return;
    settings_->Gutter = Value;
    RefreshView();
}

int TCustomSyntaxMemo::Margin() const
{
    return settings_->Margin;
}

void TCustomSyntaxMemo::SetMargin(int Value)
{
    // A margin equal to the current one, or wider than one character cell, is ignored.
    if (Value == settings_->Margin || Value > Metrics().CharWidth)
        return;
    settings_->Margin = Value;
    RefreshView();
}

int TCustomSyntaxMemo::RightMargin() const
{
    return settings_->RightMargin;
}

void TCustomSyntaxMemo::SetRightMargin(int Value)
{
    // Any other value is stored; only an unchanged value skips the refresh.
    if (Value == settings_->RightMargin)
        return;
    settings_->RightMargin = Value;
    RefreshView();
}

int TCustomSyntaxMemo::IndentStep() const
{
    return settings_->IndentStep;
}

void TCustomSyntaxMemo::SetIndentStep(int Value)
{
    // Out-of-range steps are ignored, and unlike the other setters no refresh follows.
    if (Value >= 1 && Value <= MaxIndentStep)
        settings_->IndentStep = Value;
}

int TCustomSyntaxMemo::TabDefault() const
{
    return settings_->TabDefault;
}

// A default of 0 or less would make the next tab stop stand at or before the column it follows.
void TCustomSyntaxMemo::SetTabDefault(int Value)
{
    // The value is rejected with ESyntaxMemo carrying a resource string, and the setting is left
    // untouched.
    if (Value <= 0)
        throw ESyntaxMemo(LoadStr(4204));
    settings_->TabDefault = Value;
    // The control's tab stops are rebuilt at once, because wrapping and column conversions read
    // TabStops rather than the settings.
    TabStops = settings_->TabStops();
    RefreshView();
}

QString TCustomSyntaxMemo::TabColumns() const
{
    return TabColumnsToStr(settings_->TabColumns);
}

void TCustomSyntaxMemo::SetTabColumns(const QString& Value)
{
    // The string is parsed into the settings' column list; the getter formats it back with
    // TabColumnsToStr.
    settings_->TabColumns = StrToTabColumns(Value);
    TabStops = settings_->TabStops();
    RefreshView();
}

int TCustomSyntaxMemo::WrapAtColumn() const
{
    return settings_->WrapAtColumn;
}

void TCustomSyntaxMemo::SetWrapAtColumn(int Value)
{
    // The value is stored even when it is unchanged, and only a change re-wraps. A column of 0
    // makes WrapWidth use the window width.
    const bool changed = Value != settings_->WrapAtColumn;
    settings_->WrapAtColumn = Value;
    WrapRuleChanged(changed);
}

// A changed wrap column or exemption re-wraps the text while words wrap.
void TCustomSyntaxMemo::WrapRuleChanged(bool Changed)
{
    // With word wrap off nothing happens now; the new rule takes effect at the next re-wrap.
    if (!Changed || !GetWordWrap())
        return;
    ReWrap(nullptr, nullptr);
    ScrollCaretIntoView();
    Invalidate();
}

QString TCustomSyntaxMemo::WrapOverride() const
{
    return settings_->WrapOverride;
}

void TCustomSyntaxMemo::SetWrapOverride(const QString& Value)
{
    // ReWrap leaves a line unwrapped when its first character is in this set and smoWrapOverride
    // is on.
    const bool changed = Value != settings_->WrapOverride;
    settings_->WrapOverride = Value;
    WrapRuleChanged(changed);
}

void TCustomSyntaxMemo::SetReadOnly(bool Value)
{
    readOnly_ = Value;
    // The repaint is needed only when read-only colours are in use, because otherwise the look
    // does not change.
    if (ReadOnlyColours.Use)
        Invalidate();
}

// Shared by the colour setters: writes the referenced settings field and refreshes the views only
// on a real change.
void TCustomSyntaxMemo::SetSetting(TColor& Field, TColor Value)
{
    if (Field == Value)
        return;
    Field = Value;
    RefreshView();
}

TColor TCustomSyntaxMemo::GutterColor() const
{
    return settings_->GutterColor;
}

void TCustomSyntaxMemo::SetGutterColor(TColor Value)
{
    SetSetting(settings_->GutterColor, Value);
}

TColor TCustomSyntaxMemo::MarginColor() const
{
    return settings_->MarginColor;
}

void TCustomSyntaxMemo::SetMarginColor(TColor Value)
{
    SetSetting(settings_->MarginColor, Value);
}

TColor TCustomSyntaxMemo::SelTextColor() const
{
    return settings_->SelTextColor;
}

void TCustomSyntaxMemo::SetSelTextColor(TColor Value)
{
    SetSetting(settings_->SelTextColor, Value);
}

TColor TCustomSyntaxMemo::SelTextBack() const
{
    return settings_->SelTextBack;
}

void TCustomSyntaxMemo::SetSelTextBack(TColor Value)
{
    SetSetting(settings_->SelTextBack, Value);
}

const TGutterFont& TCustomSyntaxMemo::GutterFont() const
{
    return settings_->GutterFont();
}

void TCustomSyntaxMemo::SetGutterFont(const TGutterFont& Value)
{
    // Unlike the colour setters, this repaints only this control instead of calling RefreshView.
    settings_->SetGutterFont(Value);
    Invalidate();
}

// Style 0's effects are read, changed by the callback and written back, so fields the callback
// does not touch are kept.
void TCustomSyntaxMemo::SetPlainLook(const std::function<void(TSM_StyleEffect&)>& Change)
{
    TSM_StyleEffect effect = settings_->GetStyleEffects(0);
    Change(effect);
    settings_->SetStyleEffects(0, effect);
    RefreshView();
}

TColor TCustomSyntaxMemo::def_TextColor() const
{
    return settings_->GetStyleEffects(0).Foreground;
}

void TCustomSyntaxMemo::Setdef_TextColor(TColor Value)
{
    SetPlainLook([Value](TSM_StyleEffect& Effect) { Effect.Foreground = Value; });
}

TColor TCustomSyntaxMemo::def_BackColor() const
{
    return settings_->GetStyleEffects(0).Background;
}

void TCustomSyntaxMemo::Setdef_BackColor(TColor Value)
{
    SetPlainLook([Value](TSM_StyleEffect& Effect) {
        Effect.Background = Value;
        // UseDefaultBackground is cleared so that the style uses the Background just set.
        Effect.UseDefaultBackground = 0;
    });
}

std::uint32_t TCustomSyntaxMemo::def_FontStyle() const
{
    return settings_->GetStyleEffects(0).FontStyles;
}

// The style fonts are made again when the view refreshes.
void TCustomSyntaxMemo::Setdef_FontStyle(std::uint32_t Value)
{
    SetPlainLook([Value](TSM_StyleEffect& Effect) { Effect.FontStyles = Value; });
}

TCodeTemplates& TCustomSyntaxMemo::GetCodeTemplates()
{
    return settings_->CodeTemplates();
}

// Margin plus gutter, with the gutter counted only while smoShowGutter is on. For example, margin
// 4 and gutter 40 give 44 with the gutter shown and 4 without it.
int TCustomSyntaxMemo::TextLeft() const
{
    return settings_->Margin + (HasOption(smoShowGutter) ? settings_->Gutter : 0);
}

// --- positions ---

void TCustomSyntaxMemo::LogicalToDisplay(int Line, int Char, int& Row, int& Column)
{
    // Converts a 1-based logical line and character to a 1-based row (record index) and display
    // column. The loop walks the records from the first, counting a logical line at each record
    // that ends a line; Row counts every record passed.
    Row = 1;
    Column = 1;
    int logical = 1;
    TLineRecord* record = TextStore().FirstLine();
    for (; record && logical < Line; record = record->Next, ++Row) {
        if (record->EndsLine())
            ++logical;
    }
    // A line past the end leaves Row one past the last record and Column at 1.
    if (!record)
        return;
    // A Char of 0 or less is taken as the first character.
    int offset = std::max(0, Char - 1);
    // Down the records that continue the line while the character lies beyond them.
    while (!record->EndsLine() && record->Next && offset >= record->Length()) {
        offset -= record->Length();
        record = record->Next;
        ++Row;
    }
    // The column is measured within the record reached, so continuation rows start again at column
    // 1. For example, with records of 10 and 8, Char 14 gives offset 13, moves on to the second
    // record with offset 3, and adds 1 to Row.
    Column = DisplayColumn(*record, offset, TabStops) + 1;
}

void TCustomSyntaxMemo::DisplayToLogical(int Row, int Column, int& Line, int& Char)
{
    // The conversion finds the record for Row, turns Column into an offset in it, adds the lengths
    // of the earlier records of the same logical line, and then counts the line ends before that
    // record to get Line.
    Line = 1;
    Char = 1;
    int start = 0;
    const TLineRecord* record = TextStore().LineByIndex(std::max(0, Row - 1), &start);
    // A row past the end leaves Line and Char at 1.
    if (!record)
        return;
    int offset = OffsetAtColumn(*record, std::max(0, Column - 1), TabStops);
    for (const TLineRecord* previous = record->Prev; previous && !previous->EndsLine(); previous = previous->Prev)
        offset += previous->Length();
    for (const TLineRecord* line = TextStore().FirstLine(); line != record; line = line->Next) {
        if (line->EndsLine())
            ++Line;
    }
    Char = offset + 1;
}

// --- the search-failure report ---

void TCustomSyntaxMemo::ReportSearchFailure(const QString& SearchText)
{
    // A handler in OnSearchFail replaces the message box entirely.
    if (OnSearchFail) {
        OnSearchFail(this, SearchText);
        return;
    }
    // The message is two resource strings around the search text in quotes.
    MessageDlg(LoadStr(4404) + QStringLiteral(" \"") + SearchText + QStringLiteral("\" ") + LoadStr(4403),
               mtInformation, {mbOK});
}
