// What the find and replace dialog does.
#include "dialogs/find_replace_controller.h"

#include "editor/custom_syntax_memo.h"
#include "editor/document/memo_strings.h"
#include "editor/search/search_text.h"

#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"

#include <algorithm>
#include <optional>

namespace {

// Undo block of a replace-all run.
constexpr int ReplaceAllBlock = 34;

// Texts of unequal length never match; otherwise each byte is compared, through UpperAZ when case
// does not count.
bool SameText(std::string_view A, std::string_view B, bool CaseSensitive)
{
    return A.size() == B.size() &&
           std::equal(A.begin(), A.end(), B.begin(), [CaseSensitive](char X, char Y) {
               return CaseSensitive ? X == Y : UpperAZ(X) == UpperAZ(Y);
           });
}

} // namespace

TCustomSyntaxMemo* TFindReplaceController::Editor() const
{
    return editorAlive_ ? editor_ : nullptr;
}

void TFindReplaceController::SetEditor(TCustomSyntaxMemo* Editor)
{
    editor_ = Editor;
    editorAlive_ = Editor;
}

// E.g. MatchCase and Back give foMatchCase | foBackward and nothing else.
unsigned TFindReplaceController::OptionsOf(bool MatchCase, bool WholeWords, bool RegularExpressions, bool Back)
{
    return (MatchCase ? foMatchCase : 0) | (WholeWords ? foWholeWord : 0) |
           (RegularExpressions ? foRegularExpression : 0) | (Back ? foBackward : 0);
}

unsigned TFindReplaceController::MaskFindOpt(int Stored)
{
    return unsigned(Stored) & (foMatchCase | foRegularExpression | foWholeWord | foBackward);
}

// A text already in the list keeps its place instead of moving to the front; e.g. with a list of
// "a", "b" the text "c" gives "c", "a", "b" and the text "b" leaves it as it was; an empty text is
// never added.
QStringList TFindReplaceController::WithHistoryEntry(QStringList History, const QString& Text)
{
    if (!Text.isEmpty() && !History.contains(Text))
        History.prepend(Text);
    // Trimmed from the end, so the oldest entries go first.
    while (History.size() > HistoryLength)
        History.removeLast();
    return History;
}

// When the selection is exactly the text to find, its start is moved one byte on, so that the next
// search does not stop on the same occurrence again.
void TFindReplaceController::SkipSelectedText(const TFindReplaceRequest& Request, bool CaseSensitive)
{
    const int s = std::min(editor_->SelStart(), editor_->SelEnd());
    const int e = std::max(editor_->SelStart(), editor_->SelEnd());
    if (s < e && SameText(editor_->SelText(), editor_->TextBytes(Request.FindText), CaseSensitive))
        editor_->SetSelection(s + 1, e, true);
}

void TFindReplaceController::ReportNotFound(const QString& FindText)
{
    MessageDlg(Format(QStringLiteral("'%s' not found"), {FindText}), mtInformation, {mbOK});
}

int TFindReplaceController::AskReplace(const TFindReplaceRequest& Request)
{
    return MessageDlg(Format(QStringLiteral("Replace this instance of '%s' with '%s'?"),
                             {Request.FindText, Request.ReplaceText}),
                      mtConfirmation, {mbYes, mbNo, mbCancel});
}

// Finds the next occurrence in the options' direction; when there is none, the selection from
// before the call is restored before the message shows.
bool TFindReplaceController::Find(const TFindReplaceRequest& Request)
{
    if (!Editor())
        return false;
    const int selStart = editor_->SelStart();
    const int selEnd = editor_->SelEnd();
    SkipSelectedText(Request, Request.FindOpt & foMatchCase);
    const std::string findText = editor_->TextBytes(Request.FindText);
    const int found = editor_->FindText(findText, Request.FindOpt | foSearchNow);
    if (found < 0) {
        editor_->SetSelection(selStart, selEnd, true);
        ReportNotFound(Request.FindText);
        return false;
    }
    // A regular-expression match is selected by the find itself.
    if (!(Request.FindOpt & foRegularExpression))
        editor_->SetSelection(found, found + int(findText.size()));
    return true;
}

// Loops until the editor finds a match with a non-empty selection; false when none is left.
bool TFindReplaceController::FindNextReplacement(const TFindReplaceRequest& Request, unsigned Options,
                                                 std::string& Replacement)
{
    const std::string findText = editor_->TextBytes(Request.FindText);
    const std::string replaceText = editor_->TextBytes(Request.ReplaceText);
    for (;;) {
        int position = 0;
        if (!editor_->FindReplaceText(findText, replaceText, Options, Replacement, position))
            return false;
        if (editor_->SelStart() != editor_->SelEnd())
            return true;
        // An empty regular-expression match is skipped: on one character further.
        const int next = (Options & foBackward) ? position : position + 1;
        if (next > editor_->TextLength() || ((Options & foBackward) && position == 0))
            return false;
        editor_->SetSelection(next, next, true);
    }
}

bool TFindReplaceController::ReplaceOne(const TFindReplaceRequest& Request)
{
    if (!Editor())
        return false;
    // Before a plain replace, the selection is compared case-sensitively whatever the options say;
    // with regular expressions nothing is skipped.
    if (!(Request.FindOpt & foRegularExpression))
        SkipSelectedText(Request, true);
    std::string replacement;
    if (!FindNextReplacement(Request, Request.FindOpt, replacement)) {
        ReportNotFound(Request.FindText);
        return false;
    }
    // Without a prompt the match is replaced at once; No leaves it selected, and the result is
    // still true because a match was found.
    if (!Request.PromptOnReplace || AskReplace(Request) == mrYes)
        editor_->ReplaceSelectionText(replacement);
    return true;
}

// Returns the number of replacements made, counting only the matches answered Yes (or all of them
// without prompts).
int TFindReplaceController::ReplaceAll(const TFindReplaceRequest& Request)
{
    if (!Editor())
        return 0;
    TCustomSyntaxMemo& editor = *editor_;
    // Always forward: a run from the start of the text backward would find nothing.
    const unsigned options = Request.FindOpt & ~foBackward;
    // All replacements of the run fall into one undo block, and it is closed even when the user
    // cancels midway.
    editor.BeginUndoBlock(ReplaceAllBlock);
    // BeginUpdate and EndUpdate are paired under the same condition, so the lines are held only
    // for a run without prompts.
    if (!Request.PromptOnReplace)
        editor.Lines().BeginUpdate();
    // The run starts with the caret at the start of the text.
    editor.SetSelection(0, 0, true);
    int replaced = 0;
    {
        // Without prompts nobody sees the text before the end: the changed lines are highlighted
        // once then, not after every replacement. A replacement that opens a comment would
        // otherwise highlight on to the end of the text each time.
        std::optional<THighlightHold> hold;
        if (!Request.PromptOnReplace)
            hold.emplace(editor);
        std::string replacement;
        while (FindNextReplacement(Request, options, replacement)) {
            const int answer = Request.PromptOnReplace ? AskReplace(Request) : mrYes;
            // Cancel ends the run; the replacements made before it stay.
            if (answer == mrCancel)
                break;
            if (answer == mrYes) {
                editor.ReplaceSelectionText(replacement, true);
                ++replaced;
            }
            // On from the end of the selection (after a replacement the caret stands there).
            const int end = std::max(editor.SelStart(), editor.SelEnd());
            editor.SetSelection(end, end, true);
        }
    }
    // The highlight hold has already been released at the end of the block above, before the
    // lines' update ends.
    if (!Request.PromptOnReplace)
        editor.Lines().EndUpdate();
    editor.EndUndoBlock(ReplaceAllBlock);
    editor.SetSelection(editor.SelStart(), editor.SelEnd());
    return replaced;
}
