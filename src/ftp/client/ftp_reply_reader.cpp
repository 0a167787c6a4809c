// TFtpReplyReader.
#include "ftp/client/ftp_reply_reader.h"

#include <algorithm>

namespace {

bool IsDigitByte(char c)
{
    return c >= '0' && c <= '9';
}

// Telnet's interpret-as-command byte and the option commands that take one more byte.
constexpr unsigned char Iac = 0xFF;
// Commands 251 to 254 take an option byte after them; commands 240 to 250 stand alone.
constexpr unsigned char FirstOptionCommand = 251; // WILL, WONT, DO, DONT
constexpr unsigned char FirstCommand = 240;

} // namespace

void TFtpReplyReader::Append(const char* Data, int Count)
{
    // With Room 10 and Count 50, 10 bytes are kept and the rest is dropped. A negative Count adds
    // nothing.
    FBuffer.append(Data, std::clamp(Count, 0, std::max(Room(), 0)));
}

void TFtpReplyReader::Clear()
{
    FBuffer.clear();
    FPlain = 0;
    FOpenCode.clear();
    FTelnetCommands = true;
}

void TFtpReplyReader::RemoveTelnetCommands()
{
    qsizetype In = FPlain;
    qsizetype Out = FPlain;
    const qsizetype Size = FBuffer.size();
    char* Bytes = FBuffer.data();
    while (In < Size) {
        const auto C = static_cast<unsigned char>(Bytes[In]);
        if (C != Iac) {
            Bytes[Out++] = Bytes[In++];
            continue;
        }
        // FPlain stops before this IAC, so the next call starts at it again.
        if (In + 1 == Size)
            break; // the byte after IAC has not arrived yet
        const auto Command = static_cast<unsigned char>(Bytes[In + 1]);
        if (Command == Iac) {
            Bytes[Out++] = char(Iac);
            In += 2;
        } else if (!FTelnetCommands) {
            // The byte after this IAC is looked at again on its own in the next round.
            Bytes[Out++] = Bytes[In++]; // a byte of a name
        } else if (Command >= FirstOptionCommand) {
            if (In + 2 == Size)
                break; // the option byte has not arrived yet
            In += 3;
        } else if (Command >= FirstCommand) {
            In += 2;
        } else {
            Bytes[Out++] = Bytes[In++]; // not a command: the IAC stays
        }
    }
    // Out never passes In, so this removes the gap the skipped bytes left. A, IAC, DO, 1, B
    // becomes AB.
    FBuffer.remove(Out, In - Out);
    FPlain = Out;
}

std::optional<TFtpReplyLine> TFtpReplyReader::NextLine(bool AcceptLF)
{
    RemoveTelnetCommands();
    const QByteArrayView Plain(FBuffer.constData(), FPlain);
    const qsizetype End = AcceptLF ? Plain.indexOf('\n') : Plain.indexOf("\r\n");
    if (End < 0)
        return std::nullopt;
    const qsizetype Taken = End + (AcceptLF ? 1 : 2);
    TFtpReplyLine Line;
    Line.Text = FBuffer.left(End);
    FBuffer.remove(0, Taken);
    // Every taken byte lies in the plain part, so FPlain shrinks by the same count.
    FPlain -= Taken;
    // With AcceptLF, a line that ended in CR LF still ends in CR here.
    while (Line.Text.endsWith('\r') || Line.Text.endsWith('\n'))
        Line.Text.chop(1);

    const QByteArray& Text = Line.Text;
    if (Text.isEmpty() || !IsDigitByte(Text[0]))
        return Line;
    qsizetype Digits = 0;
    while (Digits < Text.size() && IsDigitByte(Text[Digits]))
        ++Digits;
    Line.StartsWithCode = true;
    // Nine digits always fit an int. Code keeps every digit for the comparison with the opening
    // line.
    Line.Code = Text.left(std::min<qsizetype>(Digits, 9)).toInt();
    const QByteArray Code = Text.left(Digits);
    // A code that ends the line counts as followed by a blank, so "226" alone ends a reply.
    const char After = Digits < Text.size() ? Text[Digits] : ' ';
    if (FOpenCode.isEmpty()) {
        if (After == '-')
            FOpenCode = Code;
        else
            Line.Final = true;
    } else if (Code == FOpenCode && After == ' ') {
        FOpenCode.clear();
        Line.Final = true;
    }
    return Line;
}
