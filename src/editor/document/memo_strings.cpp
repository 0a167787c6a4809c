// The editor's lines as a string list.
#include "editor/document/memo_strings.h"

#include "editor/document/memo_core.h"

#include "platform/rtl/ansi_codec.h"
#include "platform/rtl/streams.h"

namespace {

// The longest line Get returns.
constexpr int LineCapacity = 4096;

// The list's strings and the editor's bytes meet in the editor's code page, as everywhere else.
QString FromBytes(std::string_view Bytes)
{
    return DecodeAnsi(QByteArray(Bytes.data(), qsizetype(Bytes.size())));
}

// Every kind of line end (CR LF, LF CR, lone CR, lone LF) becomes CR LF.
QByteArray WithCrLf(const QByteArray& Text)
{
    QByteArray result;
    result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c != '\r' && c != '\n') {
            result += c;
            continue;
        }
        // A CR followed by an LF, or an LF followed by a CR, is one line end, so its partner is
        // skipped. For example, "a\n\rb" becomes "a\r\nb", but "a\r\rb" becomes "a\r\n\r\nb"
        // because a second CR is not a partner.
        if (i + 1 < Text.size() && Text[i + 1] == (c == '\r' ? '\n' : '\r'))
            ++i;
        result += "\r\n";
    }
    return result;
}

} // namespace

bool TSyntaxMemoStrings::Wrapped() const
{
    // WrappedView takes effect only while the editor itself wraps words.
    return WrappedView && editor_->WordWrap;
}

int TSyntaxMemoStrings::LogicalLineStart(int Index) const
{
    // Adds record lengths until Index line ends have been passed. With records "ab" (wrapped),
    // "c\r\n" and "d", Index 1 gives 2 + 3 = 5.
    int start = 0;
    int line = 0;
    for (const TLineRecord* record = editor_->TextStore().FirstLine(); record && line < Index;
         record = record->Next) {
        start += record->Length();
        if (record->EndsLine())
            ++line;
    }
    // When the records run out before Index line ends are found, the index is past the last line
    // and the text length is returned.
    return line < Index ? editor_->TextLength() : start;
}

int TSyntaxMemoStrings::Count() const
{
    if (editor_->TextLength() == 0)
        return 0;
    if (!Wrapped())
        return editor_->LineCount();
    int count = 0;
    for (const TLineRecord* record = editor_->TextStore().FirstLine(); record; record = record->Next) {
        // A record with a line end closes a logical line, and so does the last record when it has
        // none.
        if (record->EndsLine() || !record->Next)
            ++count;
    }
    return count;
}

QString TSyntaxMemoStrings::Get(int Index) const
{
    if (!Wrapped())
        return FromBytes(editor_->GetLine(Index, LineCapacity));
    const int start = LogicalLineStart(Index);
    // A logical line longer than LineCapacity is cut to its first LineCapacity bytes.
    const int end = std::min(LogicalLineStart(Index + 1), start + LineCapacity);
    std::string text = editor_->TextStore().GetText(start, end);
    // Drops at most two trailing CR or LF bytes, the line end's length in CR LF text.
    for (int i = 0; i < 2 && !text.empty() && (text.back() == '\r' || text.back() == '\n'); ++i)
        text.pop_back();
    return FromBytes(text);
}

void TSyntaxMemoStrings::Replace(int Start, int End, const QByteArray& Text) const
{
    editor_->SetSelection(Start, End);
    editor_->ReplaceSelection(std::string_view(Text.constData(), std::size_t(Text.size())));
}

void TSyntaxMemoStrings::Put(int Index, const QString& S)
{
    if (!Wrapped()) {
        const int start = editor_->LineIndex(Index);
        // Replaces LineLength characters from the line's start.
        Replace(start, start + editor_->LineLength(start), EncodeAnsi(S));
        return;
    }
    // Replace moves the selection, so its offsets are kept here and set again afterwards.
    const int selStart = editor_->SelStart();
    const int selEnd = editor_->SelEnd();
    const int start = LogicalLineStart(Index);
    int end = LogicalLineStart(Index + 1);
    // A CR just before the next line's start stays out of the replaced range.
    if (end > start && editor_->TextStore().GetText(end - 1, end) == "\r")
        --end;
    Replace(start, end, EncodeAnsi(S));
    editor_->SetSelection(selStart, selEnd);
}

void TSyntaxMemoStrings::Insert(int Index, const QString& S)
{
    if (Index < 0)
        return;
    const int pos = editor_->LineIndex(Index);
    // After a last line without line end, the new line needs one in front.
    const bool openLastLine =
        pos > 0 && pos == editor_->TextLength() && editor_->TextStore().GetText(pos - 1, pos) != "\r";
    // For text "ab" with no final line end, inserting "x" at the end gives "ab\r\nx". Otherwise
    // "x\r\n" goes in before the line starting at pos.
    Replace(pos, pos, openLastLine ? "\r\n" + EncodeAnsi(S) : EncodeAnsi(S) + "\r\n");
}

void TSyntaxMemoStrings::Delete(int Index)
{
    if (Index < 0)
        return;
    // The range runs to the next line's start, so the line end goes with the line.
    Replace(editor_->LineIndex(Index), editor_->LineIndex(Index + 1), {});
}

void TSyntaxMemoStrings::Clear()
{
    editor_->Clear();
}

QString TSyntaxMemoStrings::Text() const
{
    return FromBytes(editor_->GetText());
}

void TSyntaxMemoStrings::SetText(const QString& Text)
{
    const QByteArray text = WithCrLf(EncodeAnsi(Text));
    const std::string current = editor_->GetText();
    // The comparison is made after conversion, so text that differs from the stored CR LF text
    // only in its kind of line end leaves the editor untouched.
    if (current == std::string_view(text.constData(), std::size_t(text.size())))
        return;
    editor_->SetText(std::string_view(text.constData(), std::size_t(text.size())));
}

void TSyntaxMemoStrings::AddStrings(const TStrings& Strings)
{
    QByteArray text;
    for (int i = 0; i < Strings.Count(); ++i)
        text += EncodeAnsi(Strings.Strings(i)) + "\r\n";
    // The strings "a" and "b" give "a\r\nb\r\n", and an empty list gives an empty text.
    editor_->SetText(std::string_view(text.constData(), std::size_t(text.size())));
}

void TSyntaxMemoStrings::LoadFromStream(TStream& Stream)
{
    editor_->LoadFromStream(Stream);
}

void TSyntaxMemoStrings::SaveToStream(TStream& Stream) const
{
    editor_->SaveToStream(Stream);
}

void TSyntaxMemoStrings::SetUpdateState(bool Updating)
{
    editor_->SetRedraw(!Updating);
}
