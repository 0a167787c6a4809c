// AnnouncedByteCount and JudgeDownload.
#include "ftp/client/download_check.h"

#include <QRegularExpression>
#include <algorithm>

qint64 AnnouncedByteCount(const QString& Reply)
{
    static const QRegularExpression Size(QStringLiteral("\\((\\d{1,18}) bytes\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch Match = Size.match(Reply);
    return Match.hasMatch() ? Match.captured(1).toLongLong() : -1;
}

TDownloadJudgement JudgeDownload(qint64 ResumeAt, qint64 Received, qint64 Announced, qint64 WholeSize, bool Binary)
{
    const qint64 Reached = ResumeAt + Received;
    if (WholeSize >= 0) {
        if (ResumeAt > WholeSize)
            return {dlPastEnd, WholeSize};
        return Reached < WholeSize ? TDownloadJudgement{dlIncomplete, WholeSize} : TDownloadJudgement{};
    }
    if (Announced < 0)
        return {};
    // The bytes each meaning of the count expects from ResumeAt on: the whole size less the
    // offset (only where the offset lies inside it), and the count itself.
    const bool WholeFits = ResumeAt <= Announced;
    const qint64 FromWhole = Announced - ResumeAt;
    const qint64 Least = WholeFits ? std::min(FromWhole, Announced) : Announced;
    const qint64 Most = WholeFits ? std::max(FromWhole, Announced) : Announced;
    const bool Exact = Received == Announced || (WholeFits && Received == FromWhole);
    if (Exact || Received > Most || (!Binary && Received >= Least))
        return {};
    if (!WholeFits && Received == 0)
        return {dlPastEnd, Announced};
    // Short: against the nearest size that the count may mean.
    const qint64 Expected = Received < Least ? Least : Most;
    return {dlIncomplete, ResumeAt + Expected};
}
