// TSyntaxMemoParser: the language parser component. It holds the compiled tables of one language,
// runs them as the tokenizer the editor calls, and keeps them as the compiled image stored in its
// binary property "Parser".
#pragma once

#include "editor/language/custom_syntax_memo_parser.h"
#include "highlighter/parser_tables.h"
#include "highlighter/rt_stack.h"
#include "highlighter/token_rules.h"

#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TStream;
enum class TParserImagePart;

// A rule asks the program to read on: ParseID is the rule's number; the handler reads from IStream,
// adds what it consumes to kLength, may set the token value kValue, and says whether the rule holds.
using TCustomParseEvent = std::function<bool(TObject* Sender, std::int32_t ParseID, TCustomEdStream& IStream,
                                             std::int32_t& kLength, std::int32_t& kValue)>;
// An image of an older format was read outside the loading of the form.
using TVersionErrorEvent =
    std::function<void(TObject* Sender, int VersionEncountered, int VersionExpected)>;

// A "Parser" property of an older format read while the form is loaded.
class ESyntaxMemoParserError : public Exception {
public:
    using Exception::Exception;
};

// How a token returned in part goes on at the start of the next line: by the handler of its
// value, or by the definition of its first character in the start table its states choose.
enum TPausedToken : std::uint8_t { ptNone, ptHandler, ptDefinition };

// Where a tokenizer stands between two tokens: the states in force and the stack they are pushed
// on, the start table they choose, a container whose states hold up to ContainerEnd, and a token
// returned in part.
struct TTokenizerState {
    TSM_StateSet States;
    TRTStack Stack;
    const TStartTable* StartTable = nullptr;
    bool ContainerPending = false;
    // ContainerPending as it stood when the last token was returned.
    bool Busy = false;
    // While Busy without a pending container the tokenizer reads nothing and returns token 0.
    bool Refuses() const { return Busy && !ContainerPending; }
    int ContainerEnd = 0;
    // The states before the container.
    TSM_StateSet SavedStates;
    // A token that runs on past a line end is returned a line at a time.
    bool LinePauses = false;
    // The token returned in part (ptNone: none), its value and its first character.
    TPausedToken Paused = ptNone;
    std::uint8_t PausedToken = 0;
    std::uint8_t PausedChar = 0;
    // The state a line end was last kept as, and the pool (at the count of its clears) that keeps it.
    const TLineState* LastLineState = nullptr;
    const TLineStates* LastPool = nullptr;
    unsigned LastGeneration = 0;
    // Room for the stack's sets while a state is kept.
    std::vector<TSM_StateSet> StackSets;
};

class TSyntaxMemoParser : public TCustomSyntaxMemoParser {
public:
    // The format of the "Parser" property written; older ones down to 50 are read alike.
    static constexpr int ParserVersion = 51;
    static constexpr int OldestReadableVersion = 50;

    explicit TSyntaxMemoParser(TComponent* AOwner = nullptr);
    ~TSyntaxMemoParser() override;

    // --- the tokenizer ---
    std::uint8_t NextToken(TMemoCore* Editor, TCustomEdStream& IStream, int& TokenLength) override;
    void ResetState(std::uint8_t ContextToken) override { ResetState(state_, ContextToken); }
    void GetAnchorStates(TSM_StateSet& States) const
    {
        LoadTables();
        States = Tables().AnchorStates;
    }
    bool InBoundState() const
    {
        LoadTables();
        return InBoundState(state_);
    }
    bool ContainerPending() const override { return state_.ContainerPending; }
    bool Busy() const override { return state_.Busy; }
    bool CustomParseMissing() const override
    {
        LoadTables();
        return Tables().UsesEvents && !OnCustomParse;
    }
    // A token read by a handler or a definition whose body is a group and whose end is a run of
    // groups pauses at a line end when at every character either its end holds or its body takes
    // it: where it goes on then does not depend on where it paused. A token of the settings'
    // combined keywords, one of a container and one the states would refuse do not pause.
    void SetLinePauses(bool Pauses) override { state_.LinePauses = Pauses; }
    bool TokenPaused() const override { return state_.Paused != ptNone; }
    // The states, their stack and the token paused at the line end; null while a container is
    // pending.
    const TLineState* LineEndState(TLineStates& States) override { return LineEndState(state_, States); }
    void ResumeAt(const TLineState* State) override { ResumeAt(state_, State); }
    // Without the custom-parse event or a handler for it: the tables are read first.
    std::unique_ptr<TTokenizer> NewTokenizer() override;
    // The states the parser's own tokenizer is in, and their stack.
    TSM_StateSet& CurrentStates() { return state_.States; }
    const TRTStack& StateStack() const { return state_.Stack; }
    // The start table for State's states: the block of the lowest current state that has one,
    // else StartTable. Called after every change of the states.
    void ChooseStartTable(TTokenizerState& State) const;
    void ChooseStartTable() { ChooseStartTable(state_); }
    const TStartTable& ActiveStartTable() const { return *state_.StartTable; }

    // --- the tables ---
    // Empties every table, the keyword store and the stack, and resets the settings: the state
    // before a compilation or a load.
    void ResetTables();

    // --- the "Parser" property: version word, image size, the image in a KH container ---
    void WriteData(TStream& Stream) const;
    // Reads a property written by WriteData: the tables are reset first, and again when the read
    // fails (the error propagates). An older version leaves them reset: while loading it raises
    // ESyntaxMemoParserError, otherwise OnParserVersionError is called, or, without one, a message
    // box says so (standard error without a display).
    void ReadData(TStream& Stream);
    // Reads the property as part of reading the form: the parser is loading until Loaded.
    void ReadFromForm(TStream& Stream);
    // As ReadFromForm, of the property Property gives, but only when first needed, so that a
    // program with many languages reads those it shows only: the settings when the contents are
    // first needed (ReadContents), the tables when the tokenizer, WriteData or LoadTables first
    // needs them. LanguageName is the name the property's settings hold. Reading the property
    // then raises what ReadData would and leaves the tables empty. ReadData and CompileScript
    // drop a property not read yet. Until the settings are read the parser holds neither them
    // (unless an editor uses them) nor tables.
    void ReadFromFormDeferred(const QString& LanguageName, std::function<QByteArray()> Property);
    // Reads the settings and then the tables of a property ReadFromFormDeferred kept, if it has
    // not yet.
    void LoadTables() const;
    // Compiles the Script file when AutoScriptUpdate is set, and refreshes the editors, once the
    // form is read.
    void Loaded() override;
    // Takes every table, the settings and the keywords of another TSyntaxMemoParser; any other
    // source raises ESyntaxMemo "Cannot assign a <source class> to <this class>".
    void Assign(const TObject& Source);

    // --- the settings stored in the registry, below HKEY_CURRENT_USER ---
    // Writes "Highlighting - <language>" (the style string) and "Key Assignments - <language>"
    // (the signature as a short string, then the key map's stream) under RegistryKey, creating it;
    // a parser whose contents were never read changed nothing, and writes nothing.
    // Raises ESyntaxMemo "Registry interface disabled in: <name>" unless UseRegistry is set and
    // RegistryKey is not empty.
    void SaveToRegistry() override;
    // Reads both values from RegistryKey (UseOwnKey, with the same requirement as saving) or from
    // KeyPath, then refreshes the editors. While the contents are unread, values that read are
    // applied once they are read, and values that do not read have the contents read now, so that
    // the fault is raised now. A missing key or highlighting value loads nothing; a key
    // value without the signature at its start is ignored. A value that does not read leaves what
    // it holds (the highlighting settings, or the key map) as it was and the other value is still
    // read; then ESyntaxMemo is raised with a line "Invalid data in registry entry
    // "<key>\<value name>"" for each such value (the key named without a closing "\").
    void LoadFromRegistry(bool UseOwnKey, const QString& KeyPath) override;

    // --- the options dialog (a widget: its own library installs how it runs, at start-up) ---
    // With OnModifyProperties assigned, calls it instead and returns false. Otherwise runs the
    // dialog with Pages; after OK refreshes the editors and, while the registry is in use (with a
    // key), stores the settings there. True when the user pressed OK.
    bool ShowOptionsDialog(TPropEdPages Pages) override;
    std::function<void(TObject* Sender)> OnModifyProperties;
    using TOptionsDialogRunner = std::function<bool(TSyntaxMemoParser& Parser, TPropEdPages Pages)>;
    // Installs Runner (empty: no dialog, ShowOptionsDialog returns false) and returns the one
    // installed before.
    static TOptionsDialogRunner SetOptionsDialogRunner(TOptionsDialogRunner Runner);

    // --- the parser script ---
    // The script's file name; names in angle brackets of its #include lines are looked up in its
    // folder.
    const QString& Script() const { return script_; }
    void SetScript(const QString& FileName) { script_ = FileName; }
    // Resets the tables and compiles the rest of Stream into them. An error raises ESYM_COMP_ERROR
    // (or ESyntaxMemo for a value out of range) and leaves the tables as far as they were filled.
    // Either way ScriptLine and ScriptColumn say where the compiler stopped.
    void CompileScript(TStream& Stream);
    // Compiles the Script file when it exists, then refreshes the editors.
    void CompileScriptFile();
    // The 0-based line and column the last compilation ended at.
    int ScriptLine = 0;
    int ScriptColumn = 0;

    // ASCII case changes.
    static std::uint8_t LoCase(std::uint8_t C) { return C >= 'A' && C <= 'Z' ? std::uint8_t(C + 32) : C; }
    static std::uint8_t UpCase(std::uint8_t C) { return C >= 'a' && C <= 'z' ? std::uint8_t(C - 32) : C; }

    // Stored with the form; the parser never reads it.
    QString Compile;
    // Compile the script when the form is loaded.
    bool AutoScriptUpdate = false;
    TCustomParseEvent OnCustomParse;
    TVersionErrorEvent OnParserVersionError;

    // The tables. A parser holds none until a script is compiled or an image is read into it, and
    // reads the empty tables then: one made at start whose image is never read costs little.
    const TParserTables& Tables() const { return tables_ ? *tables_ : TParserTables::Empty(); }
    // The tables to fill, made empty when the parser holds none.
    TParserTables& EditTables();

private:
    template <class TReader>
    class TTokenRun;
    class TOwnStateTokenizer;

    // The tokenizer's steps on State: NextToken without listing an editor, and the others.
    std::uint8_t ReadToken(TTokenizerState& State, TCustomEdStream& IStream, int& TokenLength);
    template <class TReader>
    std::uint8_t Tokenize(TTokenizerState& State, TReader& IStream, int& TokenLength);
    void ResetState(TTokenizerState& State, std::uint8_t ContextToken) const;
    bool InBoundState(const TTokenizerState& State) const { return State.States.Meets(Tables().BoundStates); }
    const TLineState* LineEndState(TTokenizerState& State, TLineStates& States) const;
    void ResumeAt(TTokenizerState& State, const TLineState* Line) const;

    // The version-mismatch path of ReadData.
    void VersionMismatch(int Version);
    // Empties the tables, the keyword store and the stack; the settings stay.
    void ClearTables();
    // ReadData, of Part of the image.
    void ReadProperty(TStream& Stream, TParserImagePart Part);
    // The settings of the property ReadFromFormDeferred kept.
    void ReadUnreadContents() override;
    // Forgets a property ReadFromFormDeferred kept, before other contents replace it.
    void DropUnreadProperty();
    // Gives the parser settings again, with their defaults, where ReadFromFormDeferred released
    // them; ReadUnreadContents and DropUnreadProperty do so before anything uses them.
    void RemakeSettings();
    // A token of value Token read with Body and End can pause at a line end (see SetLinePauses).
    bool CanPause(const TTokenizerState& State, const TTokenRule& Body, const TTokenRule& End,
                  std::uint8_t Token) const;

    // Null while the tables are empty (Tables).
    std::unique_ptr<TParserTables> tables_;
    // The parser's own tokenizer's place.
    TTokenizerState state_;
    QString script_;
    // Gives the property whose tables are not read yet (ReadFromFormDeferred).
    std::function<QByteArray()> unreadProperty_;
    // ReadFromFormDeferred released the settings, which the contents' read makes again.
    bool settingsReleased_ = false;
};
