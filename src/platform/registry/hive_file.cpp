// Reading and writing the regedit text form of the user's registry.
#include "platform/registry/hive_file.h"

#include "platform/registry/reg_data.h"
#include "platform/system/name_encoding.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using win::DWORD;

namespace {

const QString RootName = QStringLiteral("HKEY_CURRENT_USER");
const QByteArray RegeditHeader = "REGEDIT4";
// The line after the header, and the line it promises at the end.
const QByteArray OpeningNote =
    "; The settings end with the line \"; End of settings\"; without it the file was cut short.";
const QByteArray ClosingLine = "; End of settings";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const QString TextAfterValue = QStringLiteral("unexpected text after the value");

// A line the reader cannot take, and why.
struct TLineFault {
    QString Problem;
};

// Reads the file line by line; a line that cannot be read is left out, with its problem.
class THiveReader {
public:
    explicit THiveReader(const QByteArray& Text)
    {
        QByteArray text = Text;
        if (text.startsWith("\xEF\xBB\xBF"))
            text.remove(0, 3);
        // A text that stops inside the opening lines holds nothing and is cut short.
        const QByteArray opening = RegeditHeader + '\n' + OpeningNote + '\n';
        openingOnly_ = opening.startsWith(text) && text != opening;
        endsWithLineEnd_ = text.endsWith('\n');
        lines_ = text.split('\n');
        if (endsWithLineEnd_ || text.isEmpty())
            lines_.removeLast();
        for (QByteArray& line : lines_) {
            if (line.endsWith('\r'))
                line.chop(1);
        }
    }

    THiveText Read()
    {
        result_.Lines = int(lines_.size());
        if (openingOnly_) {
            result_.Cut = true;
            return std::move(result_);
        }
        if (NextLine() && line_.trimmed() != RegeditHeader)
            Drop(lineNo_, lineNo_, QStringLiteral("the file does not begin with REGEDIT4"));
        const qsizetype afterHeader = next_;
        const bool promised = NextLine() && line_.trimmed() == OpeningNote;
        next_ = afterHeader;
        // The last line of a file cut short counts only when it has its line end.
        bool brokenLast = false;
        if (promised && !EndsWithClosingLine()) {
            result_.Cut = true;
            brokenLast = !endsWithLineEnd_ && !lines_.last().trimmed().isEmpty();
            if (brokenLast)
                lines_.removeLast();
        }

        THiveKey* key = nullptr;
        // The values below a key line that cannot be read go with it.
        QString keyProblem = QStringLiteral("a value comes before the first key");
        while (NextLine()) {
            const int start = lineNo_;
            pos_ = 0;
            SkipBlanks();
            if (line_[pos_] == ';')
                continue;
            QString problem;
            if (line_[pos_] == '[') {
                EndSection(key);
                key = nullptr;
                problem = keyProblem = Problem([&] { key = &ReadKeyLine(result_.Root); });
                // A key whose values were read before under another key line: this line may
                // have been another key's before the damage, so its values replace none of them.
                if (key && !sections_.insert(key).second)
                    holdingBelow_ = start;
            } else if (!key) {
                problem = keyProblem;
            } else {
                THiveValue value;
                // The file never holds control characters: texts that have them are written as
                // hex(1). A line with them is damaged, even where it reads as a value.
                problem = HasControlCharacters(line_) ? QStringLiteral("the line holds control characters")
                                                      : Problem([&] { value = ReadValueLine(); });
                if (leftOut_) {
                    LeaveOut(start, problem.isEmpty() ? std::optional(value.Name) : std::nullopt);
                    continue;
                }
                if (problem.isEmpty()) {
                    TakeValue(*key, start, std::move(value));
                } else if (MayHaveBeenKeyLine(lines_[start - 1], problem)) {
                    // The values below it may be another key's: they are left out up to the next
                    // key line, rather than read into this key.
                    ApplyHeld(*key);
                    leftOut_ = TLeftOutValues{start, 0, 0, {}};
                } else {
                    holdingBelow_ = start;
                }
            }
            if (!problem.isEmpty())
                Drop(start, lineNo_, problem);
        }
        EndSection(key);
        if (brokenLast)
            Drop(result_.Lines, result_.Lines, QStringLiteral("the line breaks off"));
        return std::move(result_);
    }

private:
    [[noreturn]] static void Fail(const QString& Problem) { throw TLineFault{Problem}; }

    // Runs Read; the problem it fails with, or nothing.
    template <class Reading> static QString Problem(Reading Read)
    {
        try {
            Read();
        } catch (const TLineFault& Fault) {
            return Fault.Problem;
        }
        return {};
    }

    // Whether a line that cannot be read may have held a key line: it names a key's root or ends
    // like a key line, it holds control characters or is longer than any key line of the program
    // (damage such as a block of zeros), or it holds a whole value with more after it (two lines
    // joined where a line end was damaged).
    static bool MayHaveBeenKeyLine(const QByteArray& Line, const QString& Problem)
    {
        constexpr qsizetype LongLine = 1024;
        return HasControlCharacters(Line) || Line.size() > LongLine || Line.toUpper().contains("HKEY_") ||
               Line.trimmed().endsWith(']') || Problem == TextAfterValue;
    }

    static bool HasControlCharacters(const QByteArray& Line)
    {
        return std::any_of(Line.begin(), Line.end(), [](char c) { return (uchar(c) < 0x20 && c != '\t') || c == 0x7F; });
    }

    // A value read in Key, or held while a line of the key was left out before it (or below a
    // second key line of the key): held values go into the key at its end, unless one of them
    // names a value that the key had before or that another held value has. Then they are another
    // key's, whose key line the damage took or changed: all of them are left out, with the lines
    // below up to the next key line.
    void TakeValue(THiveKey& Key, int Start, THiveValue Value)
    {
        if (holdingBelow_ == 0) {
            Key.SetValue(Value.Name, Value.Type, Value.Data);
            return;
        }
        const bool named = Key.Value(Value.Name) || std::any_of(held_.begin(), held_.end(), [&](const THeldValue& held) {
                               return SameRegName(held.Value.Name, Value.Name);
                           });
        if (!named) {
            held_.push_back({Start, lineNo_, std::move(Value)});
            return;
        }
        leftOut_ = TLeftOutValues{holdingBelow_, 0, 0, {}};
        for (const THeldValue& held : std::exchange(held_, {})) {
            LeaveOut(held.First, held.Value.Name);
            leftOut_->Last = held.Last;
        }
        LeaveOut(Start, Value.Name);
    }

    void ApplyHeld(THiveKey& Key)
    {
        for (THeldValue& held : std::exchange(held_, {}))
            Key.SetValue(held.Value.Name, held.Value.Type, held.Value.Data);
        holdingBelow_ = 0;
    }

    // Adds the line(s) from Start to the current one to the values left out, with the value's name
    // when it could be read.
    void LeaveOut(int Start, const std::optional<QString>& Name)
    {
        if (leftOut_->First == 0)
            leftOut_->First = Start;
        leftOut_->Last = lineNo_;
        if (Name)
            leftOut_->Names << (Name->isEmpty() ? QStringLiteral("@") : QStringLiteral("\"%1\"").arg(*Name));
    }

    // The end of a key's values (a key line, or the end of the file).
    void EndSection(THiveKey* Key)
    {
        if (leftOut_ && leftOut_->First > 0) {
            constexpr qsizetype Named = 5;
            const QStringList& names = leftOut_->Names;
            QString what = names.isEmpty() ? QStringLiteral("the lines")
                                            : QStringLiteral("the values ") + names.first(std::min(Named, names.size())).join(QStringLiteral(", "));
            if (names.size() > Named)
                what += QStringLiteral(" and %1 more").arg(names.size() - Named);
            Drop(leftOut_->First, leftOut_->Last,
                 QStringLiteral("%1 below line %2, which may have held their key").arg(what).arg(leftOut_->Below));
        }
        leftOut_.reset();
        if (Key)
            ApplyHeld(*Key);
        held_.clear();
        holdingBelow_ = 0;
    }

    // Leaves out the lines First to Last; a run that goes on from the last one left out, for the
    // same problem, joins it.
    void Drop(int First, int Last, const QString& Problem)
    {
        if (!result_.Dropped.isEmpty() && result_.Dropped.last().Last >= First - 1 &&
            result_.Dropped.last().Problem == Problem)
            result_.Dropped.last().Last = std::max(result_.Dropped.last().Last, Last);
        else
            result_.Dropped.append({First, Last, Problem});
    }

    bool EndsWithClosingLine() const
    {
        for (qsizetype i = lines_.size() - 1; i >= 0; --i) {
            if (!lines_[i].trimmed().isEmpty())
                return lines_[i].trimmed() == ClosingLine;
        }
        return false;
    }

    // Moves to the next line that is not blank; false at the end of the text.
    bool NextLine()
    {
        while (next_ < lines_.size()) {
            line_ = lines_[next_++];
            lineNo_ = int(next_);
            if (!line_.trimmed().isEmpty())
                return true;
        }
        return false;
    }

    void SkipBlanks()
    {
        while (pos_ < line_.size() && IsBlank(line_[pos_]))
            ++pos_;
    }

    void ExpectLineEnd()
    {
        SkipBlanks();
        if (pos_ != line_.size())
            Fail(TextAfterValue);
    }

    THiveKey& ReadKeyLine(THiveKey& Root)
    {
        const qsizetype close = line_.lastIndexOf(']');
        if (close < pos_ || !line_.mid(close + 1).trimmed().isEmpty())
            Fail(QStringLiteral("a key line must end with \"]\""));
        const QStringList parts = DecodeName(line_.mid(pos_ + 1, close - pos_ - 1)).split(QLatin1Char('\\'));
        if (!SameRegName(parts.first(), RootName))
            Fail(QStringLiteral("keys must lie below HKEY_CURRENT_USER"));
        if (parts.size() - 1 > MaxRegKeyDepth)
            Fail(QStringLiteral("keys are nested too deep"));
        THiveKey* key = &Root;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (!IsValidRegKeyName(parts[i]))
                Fail(QStringLiteral("invalid key name \"%1\"").arg(parts[i]));
            key = &key->AddSubKey(parts[i]);
        }
        return *key;
    }

    THiveValue ReadValueLine()
    {
        QString name;
        if (line_[pos_] == '@')
            ++pos_;
        else if (line_[pos_] == '"')
            name = DecodeName(ReadQuoted());
        else
            Fail(QStringLiteral("a value must start with a quoted name or \"@\""));
        if (!IsValidRegValueName(name))
            Fail(QStringLiteral("invalid value name \"%1\"").arg(name));
        SkipBlanks();
        if (pos_ == line_.size() || line_[pos_] != '=')
            Fail(QStringLiteral("\"=\" expected after the value name"));
        ++pos_;
        SkipBlanks();

        const QByteArray rest = line_.mid(pos_);
        if (rest.startsWith('"')) {
            const QByteArray text = ReadQuoted();
            ExpectLineEnd();
            return {name, win::REG_SZ, RegStringData(DecodeName(text))};
        }
        if (rest.startsWith("dword:")) {
            pos_ += 6;
            const DWORD number = ReadHexNumber(8);
            ExpectLineEnd();
            return {name, win::REG_DWORD, RegDwordData(number)};
        }
        if (rest.startsWith("hex:")) {
            pos_ += 4;
            return {name, win::REG_BINARY, ReadHexBytes()};
        }
        if (rest.startsWith("hex(")) {
            pos_ += 4;
            const DWORD type = ReadHexNumber(8);
            if (!line_.mid(pos_).startsWith("):"))
                Fail(QStringLiteral("\"):\" expected after the value type"));
            pos_ += 2;
            return {name, type, ReadHexBytes()};
        }
        Fail(QStringLiteral("unknown kind of value data"));
    }

    // A quoted text at the position, with "\\" and "\"" undone; a "\" before anything else stays.
    QByteArray ReadQuoted()
    {
        QByteArray text;
        ++pos_;
        while (pos_ < line_.size()) {
            const char c = line_[pos_++];
            if (c == '"')
                return text;
            if (c == '\\' && pos_ < line_.size() && (line_[pos_] == '\\' || line_[pos_] == '"'))
                text += line_[pos_++];
            else
                text += c;
        }
        Fail(QStringLiteral("a quoted text is not closed"));
    }

    DWORD ReadHexNumber(int MaxDigits)
    {
        DWORD value = 0;
        int digits = 0;
        for (; pos_ < line_.size() && HexDigit(line_[pos_]) >= 0; ++pos_, ++digits)
            value = value << 4 | DWORD(HexDigit(line_[pos_]));
        if (digits == 0 || digits > MaxDigits)
            Fail(QStringLiteral("a hexadecimal number of 1 to %1 digits expected").arg(MaxDigits));
        return value;
    }

    // Comma-separated hexadecimal bytes to the end of the line, continued on the next line after
    // a closing "\".
    QByteArray ReadHexBytes()
    {
        QByteArray list = line_.mid(pos_).trimmed();
        while (list.endsWith('\\')) {
            list.chop(1);
            // A key or value line is never the continuation: it is read as itself.
            const QByteArray next = next_ < lines_.size() ? lines_[next_].trimmed() : QByteArray();
            if (next_ >= lines_.size() || next.startsWith('[') || next.startsWith('"') || next.startsWith('@'))
                Fail(QStringLiteral("the continued value has no next line"));
            line_ = lines_[next_++];
            lineNo_ = int(next_);
            list += line_.trimmed();
        }
        QByteArray bytes;
        if (list.isEmpty())
            return bytes;
        for (const QByteArray& item : list.split(',')) {
            const QByteArray digits = item.trimmed();
            if (digits.isEmpty() || digits.size() > 2 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return HexDigit(c) >= 0; }))
                Fail(QStringLiteral("a byte of two hexadecimal digits expected"));
            bytes += char(digits.size() == 1 ? HexDigit(digits[0])
                                             : HexDigit(digits[0]) << 4 | HexDigit(digits[1]));
        }
        return bytes;
    }

    QList<QByteArray> lines_;
    qsizetype next_ = 0;
    QByteArray line_;
    int lineNo_ = 0;
    qsizetype pos_ = 0;
    bool openingOnly_ = false;
    bool endsWithLineEnd_ = false;
    THiveText result_;

    // A value read after a line of its key was left out: its lines, and the value.
    struct THeldValue {
        int First;
        int Last;
        THiveValue Value;
    };
    // The line of the current key that was left out last (0: none), and the values read since.
    int holdingBelow_ = 0;
    std::vector<THeldValue> held_;
    // The values left out below a line that may have held their key: the line, their lines
    // (First 0 while there are none) and their names.
    struct TLeftOutValues {
        int Below = 0;
        int First = 0;
        int Last = 0;
        QStringList Names;
    };
    std::optional<TLeftOutValues> leftOut_;
    // The keys that had a key line.
    std::set<const THiveKey*> sections_;
};

QByteArray Quoted(const QByteArray& Text)
{
    QByteArray out = "\"";
    for (const char c : Text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// The text of REG_SZ data when the quoted form carries it exactly.
std::optional<QString> QuotableText(const QByteArray& Data)
{
    if (Data.size() < 2 || Data.size() % 2 != 0 || !Data.endsWith(QByteArray(2, '\0')))
        return std::nullopt;
    const QString text = RegDataString(Data);
    const bool plain = text.isValidUtf16() && std::none_of(text.begin(), text.end(), [](QChar c) {
                           return c.unicode() < 0x20 || c.unicode() == 0x7F;
                       });
    return plain ? std::optional(text) : std::nullopt;
}

QByteArray HexList(const QByteArray& Data)
{
    return Data.toHex(',');
}

QByteArray ValueData(const THiveValue& Value)
{
    if (Value.Type == win::REG_SZ) {
        if (const auto text = QuotableText(Value.Data))
            return Quoted(text->toUtf8());
    }
    if (Value.Type == win::REG_DWORD) {
        if (const auto number = RegDataDword(Value.Data))
            return "dword:" + QByteArray::number(*number, 16).rightJustified(8, '0');
    }
    if (Value.Type == win::REG_BINARY)
        return "hex:" + HexList(Value.Data);
    return "hex(" + QByteArray::number(Value.Type, 16) + "):" + HexList(Value.Data);
}

void WriteKey(QByteArray& Out, const THiveKey& Key, const QByteArray& Path, bool IsRoot)
{
    if (!IsRoot || !Key.Values().empty()) {
        Out += '[' + Path + "]\n";
        for (const THiveValue& value : Key.Values())
            Out += (value.Name.isEmpty() ? QByteArray("@") : Quoted(EncodeName(value.Name))) + '=' +
                   ValueData(value) + '\n';
        Out += '\n';
    }
    for (const auto& [name, subKey] : Key.SubKeys())
        WriteKey(Out, *subKey, Path + '\\' + EncodeName(subKey->Name()), false);
}

} // namespace

THiveText ReadHiveText(const QByteArray& Text)
{
    return THiveReader(Text).Read();
}

QByteArray WriteHiveText(const THiveKey& Root)
{
    QByteArray out = RegeditHeader + '\n' + OpeningNote + "\n\n";
    WriteKey(out, Root, RootName.toLatin1(), true);
    return out + ClosingLine + '\n';
}
