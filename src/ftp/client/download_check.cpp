// AnnouncedByteCount, NumberAfterReplyCode and JudgeDownload.
#include "ftp/client/download_check.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

qint64 AnnouncedByteCount(const QString& Reply)
{
    // At most 18 digits always fit a qint64, so toLongLong cannot overflow. A longer number fails
    // the match and gives -1. "... (1234 bytes)" gives 1234.
    static const QRegularExpression Size(QStringLiteral("\\((\\d{1,18}) bytes\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch Match = Size.match(Reply);
    return Match.hasMatch() ? Match.captured(1).toLongLong() : -1;
}

qint64 NumberAfterReplyCode(const QString& Reply)
{
    qsizetype Start = 0;
    // Skips the reply code. "213 4096" leaves " 4096", which is trimmed to "4096" and gives 4096.
    while (Start < Reply.size() && Reply[Start].isDigit())
        ++Start;
    const QStringView Text = QStringView(Reply).mid(Start).trimmed();
    qsizetype End = Text.startsWith(u'+') || Text.startsWith(u'-') ? 1 : 0;
    // Reads at most 19 characters, the sign included. toLongLong gives 0 for an empty or bare-sign
    // text, as with "213" alone.
    while (End < Text.size() && Text[End].isDigit() && End < 19)
        ++End;
    return Text.left(End).toLongLong();
}

namespace {

// The judgement by one end the file should reach.
TDownloadJudgement JudgeByEnd(qint64 FileEnd, qint64 End)
{
    return FileEnd < End ? TDownloadJudgement{dlShort, End} : TDownloadJudgement{};
}

bool Fails(const TDownloadJudgement& Judged)
{
    return Judged.End == dlShort || Judged.End == dlPastEnd;
}

} // namespace

TDownloadJudgement JudgeDownload(qint64 ResumeAt, qint64 FileEnd, const TDownloadSizes& Sizes)
{
    const bool NothingCame = FileEnd <= ResumeAt;
    // The whole sizes known, the server's own first.
    std::vector<qint64> Wholes;
    // SizeReply goes in before Known, so Wholes.front() is the server's size whenever it gave one.
    for (const qint64 Size : {Sizes.SizeReply, Sizes.Known})
        if (Size >= 0)
            Wholes.push_back(Size);
    // Offset 5000, a file that still ends at 5000, and SIZE 4000 give {dlPastEnd, 4000}.
    if (ResumeAt > 0 && NothingCame && !Wholes.empty() && ResumeAt > Wholes.front())
        return {dlPastEnd, Wholes.front()};

    std::vector<qint64> Ends = Wholes;
    const qint64 Count = Sizes.Announced;
    if (Count >= 0 && ResumeAt <= 0) {
        Ends.push_back(Count);
    } else if (Count >= 0) {
        const auto Means = [&](qint64 Whole) {
            return std::find(Wholes.begin(), Wholes.end(), Whole) != Wholes.end();
        };
        if (Means(Count)) {
            Ends.push_back(Count);
        } else if (Means(ResumeAt + Count)) {
            Ends.push_back(ResumeAt + Count);
        } else if (Wholes.empty() && ResumeAt > Count && !NothingCame) {
            // An offset beyond a whole size of Count would have brought nothing.
            Ends.push_back(ResumeAt + Count);
        } else if (Wholes.empty()) {
            const TDownloadJudgement AsWhole = ResumeAt > Count ? TDownloadJudgement{dlPastEnd, Count}
                                                                : JudgeByEnd(FileEnd, Count);
            const TDownloadJudgement AsRest = JudgeByEnd(FileEnd, ResumeAt + Count);
            // Offset 1000, count 3000, data ending at 3500: read as a whole size the file is
            // complete, but read as the rest it is short of 4000, so only SIZE can tell. When both
            // readings agree, the whole-size reading stands.
            if (Fails(AsWhole) == Fails(AsRest))
                return AsWhole;
            return {dlNeedsSize, -1};
        }
    }
    if (Ends.empty())
        return {};
    // The nearest end decides. Ends of 4800 and 5000 with data ending at 4900 judge complete.
    return JudgeByEnd(FileEnd, *std::min_element(Ends.begin(), Ends.end()));
}
