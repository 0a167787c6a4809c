// The editor's built-in find and replace flow.
#include "editor/search/find_flow.h"

#include "editor/custom_syntax_memo.h"
#include "editor/search/memo_search.h"

#include "platform/rtl/format.h"
#include "platform/rtl/resource_strings.h"
#include "platform/ui/beep.h"
#include "platform/ui/screen.h"
#include "platform/widgets/message_form.h"

#include <algorithm>

// The flow keeps references, so the editor and the search must outlive it.
TMemoFindFlow::TMemoFindFlow(TCustomSyntaxMemo& Editor, TMemoSearch& Search) : editor_(Editor), search_(Search) {}

TMemoFindFlow::~TMemoFindFlow()
{
    delete dialog_.data();
}

void TMemoFindFlow::Show(std::string_view Pattern, unsigned Options, bool Replace)
{
    // The dialog is made once, and match case is set only then, so later calls keep the user's
    // choice in the dialog.
    if (!dialog_) {
        dialog_ = new TPlatformFindDialog(&editor_);
        dialog_->SetMatchCase(Options & foMatchCase);
        dialog_->OnFind = [this](const TFindDialogState& State) {
            FindNext(State);
        };
        dialog_->OnReplace = [this](const TFindDialogState& State, bool All) { this->Replace(State, All); };
    }
    // Regex is refreshed on every call and is read by OptionsOf, FindFrom and Replace.
    Regex = Options & foRegularExpression;
    dialog_->Encoding = editor_.TextEncoding();
    // An explicit pattern wins; otherwise a selection is offered, but not in regular-expression
    // mode, where its text would be read as an expression.
    if (!Pattern.empty())
        dialog_->SetFindText(std::string(Pattern));
    else if (editor_.SelStart() != editor_.SelEnd() && !Regex)
        dialog_->SetFindText(editor_.SelText());
    // Clearing LastMatch stops the first FindNext from skipping past the current selection.
    search_.LastMatch = -1;
    dialog_->SetReplaceMode(Replace);
    dialog_->show();
    dialog_->raise();
}

unsigned TMemoFindFlow::OptionsOf(const TFindDialogState& State) const
{
    return foSearchNow | (State.MatchCase ? foMatchCase : 0) | (State.WholeWord ? foWholeWord : 0) |
           (Regex ? foRegularExpression : 0) | (State.Down ? 0 : foBackward);
}

bool TMemoFindFlow::FindFrom(const TFindDialogState& State, int Pos, bool& Reported)
{
    Reported = false;
    // Reported tells the caller that the compile error was already shown, so no second failure
    // message appears.
    if (Regex && !search_.CompileReporting(State.FindText)) {
        Reported = true;
        return false;
    }
    const unsigned options = OptionsOf(State);
    const int length = editor_.TextLength();
    // The loop goes on only past empty matches, each time searching from a caret placed at pos.
    for (int pos = Pos; pos >= 0 && pos <= length;) {
        editor_.SetSelection(pos, pos, true);
        const int found = search_.FindText(State.FindText, options);
        if (found < 0)
            return false;
        // Without regular expressions, the end is the found position plus the pattern's length.
        const int end = Regex ? search_.Regex().MatchPos(search_.Regex().MatchCount())
                              : found + int(State.FindText.size());
        if (end > found) {
            editor_.SetSelection(found, end, true);
            return true;
        }
        // An empty regular-expression match does not count: on one character further.
        if (!State.Down && found == 0)
            return false;
        // Example: searching forward, an empty match at 5 makes the search retry from 6.
        pos = State.Down ? found + 1 : found;
    }
    return false;
}

bool TMemoFindFlow::FindNext(const TFindDialogState& State)
{
    const int selStart = editor_.SelStart();
    const int selEnd = editor_.SelEnd();
    // s is the lower end of the selection, whichever way it was made.
    const int s = std::min(selStart, selEnd);
    // A forward search from a selection that is the last match would find it again; a backward
    // one only finds what ends by the selection's start.
    const int from = State.Down && s == search_.LastMatch ? s + 1 : s;
    bool reported = false;
    // Searching backward from position 0, no search is made, and the failure is reported.
    const bool found = (State.Down || s > 0) && FindFrom(State, from, reported);
    if (found) {
        search_.LastMatch = std::min(editor_.SelStart(), editor_.SelEnd());
        editor_.SetSelection(editor_.SelStart(), editor_.SelEnd());
    } else {
        // On failure, the original selection, including its direction, is put back.
        editor_.SetSelection(selStart, selEnd, true);
        if (!reported)
            editor_.ReportSearchFailure(editor_.TextString(State.FindText));
    }
    editor_.ScrollCaretIntoView();
    return found;
}

int TMemoFindFlow::AskReplace(const TFindDialogState& State)
{
    // The confirmation text is filled with the find and replacement texts; its buttons are Yes,
    // No, Cancel and All.
    auto box = CreateMessageDialog(Format(LoadStr(4401), {editor_.TextString(State.FindText), editor_.TextString(State.ReplaceText)}),
                                   mtConfirmation, {mbYes, mbNo, mbCancel, mbAll});
    // The box is placed just up and left of the find dialog.
    if (dialog_)
        box->move(dialog_->pos() - QPoint(10, 10));
    return box->ShowModal();
}

int TMemoFindFlow::Replace(const TFindDialogState& State, bool All)
{
    // Replacing starts at the selection's far end, after the current selection.
    const int start = std::max(editor_.SelStart(), editor_.SelEnd());
    if (All) {
        // An expression that does not compile beeps and counts as no replacements.
        if (Regex && !search_.Regex().Compile(State.FindText)) {
            MessageBeep();
            return 0;
        }
        const TCursor cursor = Screen().Cursor();
        Screen().SetCursor(crHourGlass);
        const int count = search_.ReplaceAll(editor_.TextLength(), start, OptionsOf(State), State.ReplaceText,
                                             State.FindText);
        Screen().SetCursor(cursor);
        if (count == 0)
            editor_.ReportSearchFailure(editor_.TextString(State.FindText));
        // A negative count from ReplaceAll is returned as 0 without a failure report.
        return std::max(count, 0);
    }
    int replaced = 0;
    bool prompt = true;
    int pos = start;
    for (;;) {
        bool reported = false;
        if (!FindFrom(State, pos, reported)) {
            if (!replaced && !reported)
                editor_.ReportSearchFailure(editor_.TextString(State.FindText));
            break;
        }
        const int s = std::min(editor_.SelStart(), editor_.SelEnd());
        const int e = std::max(editor_.SelStart(), editor_.SelEnd());
        search_.LastMatch = s;
        std::string replacement = State.ReplaceText;
        if (Regex)
            replacement = ExpandReplacement(State.ReplaceText, [this](int N) { return search_.LoggedText(N); });
        int answer = mrYes;
        if (prompt) {
            editor_.SetSelection(s, e);
            answer = AskReplace(State);
        }
        if (answer == mrCancel)
            break;
        // All stops the prompts, so every remaining match is replaced without asking.
        if (answer == mrAll)
            prompt = false;
        if (answer == mrNo) {
            // No skips the match: forward searches go on from its end, backward searches from its
            // start.
            pos = State.Down ? e : s;
            continue;
        }
        editor_.SetSelection(s, e, true);
        editor_.ReplaceSelectionText(replacement, !prompt);
        ++replaced;
        // Going forward, the search continues after the inserted text, so it is never searched
        // again. Example: "a" replaced by "aa" at 4 continues at 6.
        pos = State.Down ? s + int(replacement.size()) : s;
    }
    // The final selection is set again without the extra flag.
    editor_.SetSelection(editor_.SelStart(), editor_.SelEnd());
    return replaced;
}
