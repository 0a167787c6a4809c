// TCustomSyntaxMemoParser: the parser interface the editor calls to split its text into tokens,
// with the language settings a parser shares among its editors and the list of those editors.
//
// How the editor uses a parser:
// - A highlighting run resumes the tokenizer (ResumeAt) in the state the line before it ended in,
//   as that line's record keeps it (or where a text starts), calls NextToken over the text as far
//   as the run goes, and after each line asks for the state the line ends in (LineEndState) to
//   keep in its record. NextToken reads one token at the stream's position, leaves the stream
//   after it and returns its value (0: text no rule claims) with its length, which is at least 1.
//   ResetState prepares the tokenizer for a place of the text whose stored token is ContextToken.
// - ContainerPending: the last token changed the states of the one token after it only. Busy is
//   its copy taken when NextToken returned; a NextToken call while Busy and no container is
//   pending returns 0 without reading.
// - CustomParseMissing: rules call the custom-parse event but no handler is assigned; the driver
//   then does not scan.
// - SetLinePauses and TokenPaused: a run lets a parser return a token that goes on past a line end
//   line by line, so that every line can end in a state to resume at. A piece carries the token's
//   value; TokenPaused says the token goes on, and the next NextToken call, with the stream at the
//   start of the next line, returns its next piece. A parser that cannot pause a token returns it
//   whole; the lines it runs over then end in no state (null).
// - Settings: the language's settings, shared by every editor that shows the language.
// - A parser may keep its contents (settings and tables) unread until they are first needed, so
//   that a program with many languages reads those it shows only: Settings, listing an editor,
//   the options dialog's exchanges and a derived class's tokenizer read them first (ReadContents).
//   LanguageName answers without reading them, and steps given to ApplyToSettings meanwhile run
//   on the settings once they are read.
// - AddEditor lists an editor (once) and attaches it to Settings; RemoveEditor undoes both.
//   RefreshEditors asks every listed editor to install the parser again
//   (TMemoCore::ReinstallParser), with Refreshing set meanwhile. A parser being freed tells every
//   listed editor (TMemoCore::ParserFreed) to empty the slots that hold it; an editor being freed
//   leaves the list of every parser. No pointer outlives what it points to.
// - ShowOptions, ShowOptionsDialog, SaveToRegistry and LoadFromRegistry: the options dialog and
//   the language's stored settings. A parser without either, as this one, does nothing.
// - NewTokenizer: a tokenizer of its own that reads another part of a text on another thread,
//   resumed in the state the part's line before ends in.
// Everything else runs on the GUI thread.
#pragma once

#include "editor/document/line_state.h"
#include "editor/document/memo_core.h"
#include "editor/language/state_set.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCustomEdStream;
class TSM_Settings;

// The pages of the options dialog; a set of them has bit n for page n.
enum TPropEdPage { ppOPTIONS, ppHIGHLIGHTING, ppKEYS, ppAUTOCORRECT, ppTEMPLATES };
using TPropEdPages = std::uint8_t;
constexpr TPropEdPages AllPropEdPages = 0x1F;

// The calls a highlighting run makes to read tokens, on a tokenizer that keeps where it stands.
class TTokenizer {
public:
    virtual ~TTokenizer() = default;
    // Reads one token of IStream from its position on. Editor (may be null) is listed as
    // AddEditor does.
    virtual std::uint8_t NextToken(TMemoCore* Editor, TCustomEdStream& IStream, int& TokenLength) = 0;
    // Prepares to resume at a place of the text whose stored token is ContextToken.
    virtual void ResetState(std::uint8_t ContextToken) = 0;
    virtual bool ContainerPending() const = 0;
    virtual void SetLinePauses(bool /*Pauses*/) {}
    virtual bool TokenPaused() const { return false; }
    // The state the tokenizer stands in once it has read a line to its end (the last token ended
    // there or paused there), as the pool of States keeps it; null where it cannot resume.
    virtual const TLineState* LineEndState(TLineStates& States) = 0;
    // Resumes where a line ended in State; null: where a text starts.
    virtual void ResumeAt(const TLineState* State) = 0;
};

class TCustomSyntaxMemoParser : public TComponent, public TTokenizer, private TEditorLink {
public:
    explicit TCustomSyntaxMemoParser(TComponent* AOwner = nullptr);
    ~TCustomSyntaxMemoParser() override;

    // --- tokens (and the parser's own tokenizer, TTokenizer) ---
    virtual bool Busy() const = 0;
    virtual bool CustomParseMissing() const = 0;
    // A tokenizer with a state of its own over the parser's tables, which another thread may run
    // as long as nothing changes the parser; it lists no editor. Null where the parser cannot
    // give one, as by default.
    virtual std::unique_ptr<TTokenizer> NewTokenizer() { return nullptr; }

    // --- settings, options and stored settings ---
    TSM_Settings& Settings() const
    {
        ReadContents();
        return *settings_;
    }
    // The language's name (its settings' Name), known before the contents are read.
    QString LanguageName() const;
    // Runs Step on the settings now, or, while the contents are unread, once they are read.
    void ApplyToSettings(std::function<void(TSM_Settings&)> Step);
    // The options dialog with every page.
    virtual void ShowOptions();
    // Shows the options dialog with Pages; true when the user confirmed it.
    virtual bool ShowOptionsDialog(TPropEdPages Pages);
    // Stores the settings under RegistryKey.
    virtual void SaveToRegistry() {}
    // Reads the stored settings from RegistryKey (UseOwnKey) or from KeyPath.
    virtual void LoadFromRegistry(bool /*UseOwnKey*/, const QString& /*KeyPath*/) {}
    bool UseRegistry = false;
    QString RegistryKey;

    // --- editors ---
    // Inline: the tokenizer asks for every token, nearly always for the editor added last.
    void AddEditor(TMemoCore* Editor)
    {
        if (Editor && (editors_.empty() || editors_.back() != Editor))
            ListEditor(Editor);
    }
    void RemoveEditor(TMemoCore* Editor);
    // Not while loading and not without editors. An editor whose re-install raises is skipped;
    // Refreshing is set until the refresh ends, however it ends.
    void RefreshEditors();
    const std::vector<TMemoCore*>& Editors() const { return editors_; }
    bool Refreshing() const { return refreshing_; }

    // --- the options dialog: while it is open the parser shows its copy of the settings to its
    // own sample editors, and its editors wait aside. Each hands back what was in place before;
    // the editors keep their free notifications and their hold on the settings they use ---
    std::unique_ptr<TSM_Settings> ExchangeSettings(std::unique_ptr<TSM_Settings> Settings);
    std::vector<TMemoCore*> ExchangeEditors(std::vector<TMemoCore*> Editors);

    // --- loading ---
    // Between the start of reading the parser as part of its form and Loaded.
    bool IsLoading() const { return loading_; }
    virtual void Loaded() { loading_ = false; }

    // --- contents read when first needed ---
    bool ContentsRead() const { return !contentsUnread_; }
    // Reads the contents if they are still unread: ReadUnreadContents, then the steps given to
    // ApplyToSettings meanwhile, in their order. What ReadUnreadContents raises propagates, and
    // the steps are then dropped.
    void ReadContents() const
    {
        if (contentsUnread_)
            ReadContentsNow();
    }

protected:
    void BeginLoading() { loading_ = true; }
    // The contents, of the language named LanguageName, stay unread until first needed.
    void DeferContents(const QString& LanguageName);
    // The contents are replaced before they were read: those kept unread and their steps go.
    void DropUnreadContents();
    // Reads the contents kept unread into the settings and the derived class's tables.
    virtual void ReadUnreadContents() {}

private:
    void EditorFreed(TMemoCore* Editor) override { RemoveEditor(Editor); }
    // Lists Editor and attaches it to Settings unless it is listed already.
    void ListEditor(TMemoCore* Editor);
    void ReadContentsNow() const;

    std::unique_ptr<TSM_Settings> settings_;
    bool contentsUnread_ = false;
    QString unreadName_;
    std::vector<std::function<void(TSM_Settings&)>> unreadSteps_;
    std::vector<TMemoCore*> editors_;
    bool refreshing_ = false;
    bool loading_ = false;
};
