// Writing and reading the compiled parser table image.
#include "highlighter/parser_image.h"

#include "editor/language/sm_settings.h"
#include "editor/document/table_stream.h"
#include "highlighter/standard_scanners.h"
#include "highlighter/syntax_memo_parser.h"

#include "platform/rtl/streams.h"

#include <limits>
#include <optional>

namespace {

// The fewest bytes each record takes, so that no stored count is trusted beyond the bytes left.
constexpr std::int64_t RuleSize = 1 + CharGroupStreamSize + 1;
// The smallest end rule is Flag, IsScanner and a SetCount of zero. A scanner end rule takes more
// bytes, so 3 is its lower bound.
constexpr std::int64_t EndRuleSize = 3;
// A definition is its start rule, 32 bytes of States, its body rule, its end rule and one Token
// byte.
constexpr std::int64_t DefinitionSize = RuleSize + 32 + RuleSize + EndRuleSize + 1;
// A handler entry is its token value byte, its body rule and its end rule.
constexpr std::int64_t HandlerEntrySize = 1 + RuleSize + EndRuleSize;
constexpr std::int64_t StartEntrySize = 1 + DefinitionSize;
constexpr std::int64_t ContextEntrySize = 1 + 32;
// A transition entry is its value byte, the three 32-byte sets ValidIn, AddStates and
// RemoveStates, and the IsContainer, NoChange and StackOps bytes.
constexpr std::int64_t TransitionEntrySize = 1 + 3 * 32 + 3;
// A state block is at least its state byte and its 4-byte entry count, which may be zero.
constexpr std::int64_t StateBlockSize = 1 + 4;
// A block entry is its character byte and a definition, followed by the 4-byte count of the range
// list that comes after every entry.
constexpr std::int64_t BlockEntrySize = 1 + DefinitionSize + 4;
// A range is two Words, low and high, and its definition.
constexpr std::int64_t RangeSize = 2 + 2 + DefinitionSize;
// Used as the count limit wherever only the record size, checked against the bytes left, bounds a
// count.
constexpr std::int32_t AnyCount = std::numeric_limits<std::int32_t>::max();
// Enforced on both sides: the writer refuses to write more groups, and the reader refuses to read
// more.
constexpr int MaxEndGroups = 4;

// Every malformed-image check raises the same error as a short read, so a caller handles one kind
// of failure for any bad image.
[[noreturn]] void BadImage()
{
    throw EReadError(QStringLiteral("Stream read error"));
}

// The scanner numbers a kind of rule may use. Event numbers are free, except in a start rule, which
// calls its scanner whatever it says.
struct TScannerRange {
    // Low and High are inclusive: a number is refused only below Low or above High.
    int Low;
    int High;
    // When true, a rule with IsEvent set skips the range check entirely.
    bool EventsFree = true;
};
// Events are not free here, so even an event start rule must name a standard scanner.
constexpr TScannerRange StartScanners{FirstStandardScanner, LastStandardScanner, false};
constexpr TScannerRange HandlerBodyScanners{0, LastStandardScanner};
constexpr TScannerRange EntryScanners{0, ScannerCount - 1};

// Writes one parser's settings, keywords and tables to a stream in the order the header lays out.
// It holds only references, and Write is its single entry point.
class TImageWriter {
public:
    // The settings first: reading them, when they are unread, empties the tables.
    TImageWriter(const TSyntaxMemoParser& Parser, TStream& Stream)
        : settings_(Parser.Settings()), tables_(Parser.Tables()), stream_(Stream)
    {
    }

    // The reader finds no tags in the image, so every table must be written in exactly the order
    // TImageReader::Read takes it.
    void Write()
    {
        TSM_Settings& settings = settings_;
        // The settings go out as ParserVersion. TRestore sets CurrentStreamVersion back on every
        // exit, including when a save or EWriteError throws partway.
        settings.StreamVersion = TSyntaxMemoParser::ParserVersion;
        struct TRestore {
            TSM_Settings& settings;
            ~TRestore() { settings.StreamVersion = TSM_Settings::CurrentStreamVersion; }
        } restore{settings};
        settings.SaveToStream(stream_);
        tables_.Keywords.SaveToStream(stream_);

        // Each count comes from Filled before its loop, so it equals the number of entries the
        // loop then writes in ascending value order.
        WriteInteger(stream_, Filled(tables_.Handlers));
        for (int v = 0; v < 256; ++v) {
            if (const THandlerDefinition* handler = tables_.Handlers[v].get()) {
                WriteByte(stream_, std::uint8_t(v));
                WriteRule(handler->Body);
                WriteEndRule(handler->End);
            }
        }

        WriteStartTable(tables_.StartTable);

        // Entries equal to DefaultStates are left out. For example, if 250 of the 256 entries
        // equal DefaultStates, the count is 6. The reader fills the omitted ones back in from
        // DefaultStates.
        std::int32_t contexts = 0;
        for (const TSM_StateSet& states : tables_.ContextStates)
            contexts += states != tables_.DefaultStates;
        WriteInteger(stream_, contexts);
        for (int v = 0; v < 256; ++v) {
            if (tables_.ContextStates[v] != tables_.DefaultStates) {
                WriteByte(stream_, std::uint8_t(v));
                WriteStateSet(stream_, tables_.ContextStates[v]);
            }
        }

        WriteInteger(stream_, Filled(tables_.Transitions));
        for (int v = 0; v < 256; ++v) {
            if (const TStateTransition* t = tables_.Transitions[v].get()) {
                WriteByte(stream_, std::uint8_t(v));
                WriteStateSet(stream_, t->ValidIn);
                WriteStateSet(stream_, t->AddStates);
                WriteStateSet(stream_, t->RemoveStates);
                WriteByte(stream_, t->IsContainer);
                WriteByte(stream_, t->NoChange);
                WriteByte(stream_, t->StackOps);
            }
        }

        // With NoStateTables, the count is 0 and no blocks are written, whatever StateStartTables
        // holds.
        WriteInteger(stream_, tables_.NoStateTables ? 0 : Filled(tables_.StateStartTables));
        if (!tables_.NoStateTables) {
            for (int state = 0; state < 256; ++state) {
                if (const TStateStartBlock* block = tables_.StateStartTables[state].get()) {
                    WriteByte(stream_, std::uint8_t(state));
                    WriteInteger(stream_, Filled(block->Entries));
                    for (int c = 0; c < 256; ++c) {
                        if (const TTokenDefinition* definition = block->Entries[c].get()) {
                            WriteByte(stream_, std::uint8_t(c));
                            WriteDefinition(*definition);
                            // A block with no filled entries writes no range list at all, so its
                            // ranges read back empty.
                            WriteRanges(block->Ranges);
                        }
                    }
                }
            }
        }

        // These three sets and UsesEvents close the image. The reader needs DefaultStates only
        // after every table is read.
        WriteStateSet(stream_, tables_.AnchorStates);
        WriteStateSet(stream_, tables_.BoundStates);
        WriteStateSet(stream_, tables_.DefaultStates);
        WriteByte(stream_, tables_.UsesEvents);
    }

private:
    // Counts the non-null slots of a 256-entry table of owning pointers.
    template <class Table> static std::int32_t Filled(const Table& Entries)
    {
        std::int32_t count = 0;
        for (const auto& entry : Entries)
            count += entry != nullptr;
        return count;
    }

    // The group of a set ID; an ID the store does not know is written as an empty group.
    void WriteGroup(std::uint16_t ID)
    {
        // The group's contents are written, not its ID. The reader enters each group anew, so IDs
        // need not match across an image.
        const TSM_CharGroupManager& groups = tables_.Keywords.Groups();
        if (ID < groups.Count())
            groups.GetGroup(ID).SaveToStream(stream_);
        else
            TSM_CharGroup().SaveToStream(stream_);
    }

    void WriteScanner(const TTokenRule& Rule)
    {
        WriteByte(stream_, Rule.IsEvent);
        WriteInteger(stream_, Rule.ScannerNo);
    }

    // The group is written before IsScanner even for scanner rules, which keeps every rule at
    // least RuleSize bytes.
    void WriteRule(const TTokenRule& Rule)
    {
        WriteByte(stream_, Rule.Flag);
        WriteGroup(Rule.SetID);
        WriteByte(stream_, Rule.IsScanner);
        if (Rule.IsScanner)
            WriteScanner(Rule);
    }

    void WriteEndRule(const TTokenRule& Rule)
    {
        WriteByte(stream_, Rule.Flag);
        WriteByte(stream_, Rule.IsScanner);
        if (Rule.IsScanner) {
            WriteScanner(Rule);
            return;
        }
        // Thrown so that no image is written that the reader would refuse. Bytes written before
        // this point stay in the stream.
        if (Rule.SetCount > MaxEndGroups)
            throw EWriteError(QStringLiteral("An end rule holds at most %1 character groups, not %2")
                                  .arg(MaxEndGroups)
                                  .arg(Rule.SetCount));
        WriteByte(stream_, Rule.SetCount);
        for (int k = 0; k < Rule.SetCount; ++k)
            WriteGroup(Rule.Sets[std::size_t(k)]);
    }

    void WriteDefinition(const TTokenDefinition& Definition)
    {
        WriteRule(Definition.Start);
        WriteStateSet(stream_, Definition.States);
        WriteRule(Definition.Body);
        WriteEndRule(Definition.End);
        WriteByte(stream_, Definition.Token);
    }

    void WriteStartTable(const TStartTable& Table)
    {
        WriteInteger(stream_, Filled(Table));
        for (int c = 0; c < 256; ++c) {
            if (const TTokenDefinition* definition = Table[c].get()) {
                WriteByte(stream_, std::uint8_t(c));
                WriteDefinition(*definition);
            }
        }
    }

    // A range without a definition is written with a default one, because the reader always reads
    // a definition for each range.
    void WriteRanges(const std::vector<TStartRange>& Ranges)
    {
        WriteInteger(stream_, std::int32_t(Ranges.size()));
        for (const TStartRange& range : Ranges) {
            WriteWord(stream_, range.Low);
            WriteWord(stream_, range.High);
            WriteDefinition(range.Definition ? *range.Definition : TTokenDefinition());
        }
    }

    TSM_Settings& settings_;
    const TParserTables& tables_;
    TStream& stream_;
};

// Reads an image in Write's order into the parser's tables. tables_ is set only once the settings
// are read.
class TImageReader {
public:
    TImageReader(TSyntaxMemoParser& Parser, TStream& Stream) : parser_(Parser), stream_(Stream) {}

    void Read(int Version, TParserImagePart Part)
    {
        std::optional<TSM_Settings> passed;
        // For Tables, the settings are loaded into a local copy that is dropped on return, so the
        // parser's own settings stay as they are.
        TSM_Settings& settings = Part == TParserImagePart::Tables ? passed.emplace() : parser_.Settings();
        // The stream version tells LoadFromStream which layout to expect. TRestore resets it on
        // every exit, whether by return or throw.
        settings.StreamVersion = Version;
        struct TRestore {
            TSM_Settings& settings;
            ~TRestore() { settings.StreamVersion = TSM_Settings::CurrentStreamVersion; }
        } restore{settings};
        settings.LoadFromStream(stream_);
        // The stream is left just past the settings, and the tables are untouched.
        if (Part == TParserImagePart::Settings)
            return;
        tables_ = &parser_.EditTables();
        tables_->Keywords.LoadFromStream(stream_);

        // Each count must fit the bytes left at its entry's minimum size, so a corrupt count fails
        // before any loop runs long.
        for (std::int32_t n = ReadCount(stream_, AnyCount, HandlerEntrySize); n > 0; --n) {
            // A byte index always lands in the 256-entry tables; a later entry for the same value
            // replaces the earlier one.
            const std::uint8_t value = ReadByte(stream_);
            auto handler = std::make_unique<THandlerDefinition>();
            handler->Body = ReadRule(HandlerBodyScanners);
            handler->End = ReadEndRule();
            tables_->Handlers[value] = std::move(handler);
        }

        for (std::int32_t n = ReadCount(stream_, AnyCount, StartEntrySize); n > 0; --n) {
            const std::uint8_t c = ReadByte(stream_);
            tables_->StartTable[c] = ReadDefinition();
        }

        for (std::int32_t n = ReadCount(stream_, AnyCount, ContextEntrySize); n > 0; --n) {
            const std::uint8_t value = ReadByte(stream_);
            tables_->ContextStates[value] = ReadStateSet(stream_);
        }

        for (std::int32_t n = ReadCount(stream_, AnyCount, TransitionEntrySize); n > 0; --n) {
            const std::uint8_t value = ReadByte(stream_);
            auto t = std::make_unique<TStateTransition>();
            t->ValidIn = ReadStateSet(stream_);
            t->AddStates = ReadStateSet(stream_);
            t->RemoveStates = ReadStateSet(stream_);
            t->IsContainer = ReadByte(stream_);
            t->NoChange = ReadByte(stream_);
            t->StackOps = ReadByte(stream_);
            tables_->Transitions[value] = std::move(t);
        }

        for (std::int32_t n = ReadCount(stream_, AnyCount, StateBlockSize); n > 0; --n) {
            const std::uint8_t state = ReadByte(stream_);
            auto block = std::make_unique<TStateStartBlock>();
            // Each entry reassigns Ranges, so the range list read after the block's last entry is
            // the one kept.
            for (std::int32_t entries = ReadCount(stream_, AnyCount, BlockEntrySize); entries > 0; --entries) {
                const std::uint8_t c = ReadByte(stream_);
                block->Entries[c] = ReadDefinition();
                block->Ranges = ReadRanges();
            }
            tables_->StateStartTables[state] = std::move(block);
            tables_->StateTableStates.Include(state);
        }
        tables_->NoStateTables = tables_->StateTableStates.IsEmpty();

        tables_->AnchorStates = ReadStateSet(stream_);
        tables_->BoundStates = ReadStateSet(stream_);
        tables_->DefaultStates = ReadStateSet(stream_);
        tables_->UsesEvents = ReadByte(stream_);

        // This must come after DefaultStates is read. Every context entry the image left out, and
        // so left empty by the reset, takes DefaultStates.
        for (TSM_StateSet& states : tables_->ContextStates) {
            if (states.IsEmpty())
                states = tables_->DefaultStates;
        }
    }

private:
    // Reads a character group and enters it in the keyword store's group manager.
    std::uint16_t ReadGroup()
    {
        TSM_CharGroup group;
        group.LoadFromStream(stream_);
        // SetID is 16 bits wide, so a manager ID above 65535 cannot be stored in a rule and the
        // image is refused.
        const int id = tables_->Keywords.Groups().AddGroup(group);
        if (id > std::numeric_limits<std::uint16_t>::max())
            BadImage();
        return std::uint16_t(id);
    }

    // Only non-event rules, and any rule whose range has EventsFree false, are range-checked. For
    // example, an event body rule naming scanner 999 passes, while a start rule naming 3 fails
    // against 10..20.
    void ReadScanner(TTokenRule& Rule, TScannerRange Allowed)
    {
        Rule.IsEvent = ReadByte(stream_);
        Rule.ScannerNo = ReadInteger(stream_);
        const bool checked = !Rule.IsEvent || !Allowed.EventsFree;
        if (checked && (Rule.ScannerNo < Allowed.Low || Rule.ScannerNo > Allowed.High))
            BadImage();
    }

    // The group is read even for a scanner rule, mirroring WriteRule.
    TTokenRule ReadRule(TScannerRange Allowed)
    {
        TTokenRule rule;
        rule.Flag = ReadByte(stream_);
        rule.SetID = ReadGroup();
        rule.IsScanner = ReadByte(stream_);
        if (rule.IsScanner)
            ReadScanner(rule, Allowed);
        return rule;
    }

    TTokenRule ReadEndRule()
    {
        TTokenRule rule;
        rule.Flag = ReadByte(stream_);
        rule.IsScanner = ReadByte(stream_);
        if (rule.IsScanner) {
            ReadScanner(rule, EntryScanners);
            return rule;
        }
        // SetCount is checked before the loop, so at most MaxEndGroups entries of Sets are
        // written.
        rule.SetCount = ReadByte(stream_);
        if (rule.SetCount > MaxEndGroups)
            BadImage();
        for (int k = 0; k < rule.SetCount; ++k)
            rule.Sets[std::size_t(k)] = ReadGroup();
        return rule;
    }

    // Only the start rule is held to the standard scanners; the body and end rules may use any
    // scanner number.
    std::unique_ptr<TTokenDefinition> ReadDefinition()
    {
        auto definition = std::make_unique<TTokenDefinition>();
        definition->Start = ReadRule(StartScanners);
        definition->States = ReadStateSet(stream_);
        definition->Body = ReadRule(EntryScanners);
        definition->End = ReadEndRule();
        definition->Token = ReadByte(stream_);
        return definition;
    }

    std::vector<TStartRange> ReadRanges()
    {
        // The vector size is the checked count, so a corrupt count is refused before the
        // allocation happens.
        std::vector<TStartRange> ranges(std::size_t(ReadCount(stream_, AnyCount, RangeSize)));
        for (TStartRange& range : ranges) {
            range.Low = ReadWord(stream_);
            range.High = ReadWord(stream_);
            // Words can reach 65535, but a range bounds characters, so anything above 255 is
            // refused.
            if (range.Low > 255 || range.High > 255)
                BadImage();
            range.Definition = ReadDefinition();
        }
        return ranges;
    }

    TSyntaxMemoParser& parser_;
    // The parser's, once the settings are read.
    TParserTables* tables_ = nullptr;
    TStream& stream_;
};

} // namespace

void WriteParserImage(const TSyntaxMemoParser& Parser, TStream& Stream)
{
    TImageWriter(Parser, Stream).Write();
}

// Part defaults to Whole in the header.
void ReadParserImage(TSyntaxMemoParser& Parser, TStream& Stream, int Version, TParserImagePart Part)
{
    TImageReader(Parser, Stream).Read(Version, Part);
}
