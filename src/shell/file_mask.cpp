// MatchesFileMask.
#include "shell/file_mask.h"

#include "platform/rtl/wildcard_match.h"

bool MatchesFileMask(const QString& Name, const QString& Mask)
{
    // A mask containing a slash matches no name; any other mask is matched with case ignored.
    if (Mask.contains(QLatin1Char('/')))
        return false;
    return WildcardMatch(Name, Mask, Qt::CaseInsensitive);
}
