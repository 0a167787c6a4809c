// WildcardMatch by backtracking to the last "*".
#include "platform/rtl/wildcard_match.h"

bool WildcardMatch(QStringView Name, QStringView Mask, Qt::CaseSensitivity Sensitivity)
{
    const auto same = [Sensitivity](QChar A, QChar B) {
        return A == B || (Sensitivity == Qt::CaseInsensitive && A.toCaseFolded() == B.toCaseFolded());
    };
    // Walks name and mask together; on a mismatch after a "*", that star takes one character more
    // of the name and the walk goes on behind it.
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype star = -1;
    qsizetype starName = 0;
    while (n < Name.size()) {
        if (m < Mask.size() && Mask[m] == u'*') {
            star = m++;
            starName = n;
        } else if (m < Mask.size() && (Mask[m] == u'?' || same(Mask[m], Name[n]))) {
            ++m;
            ++n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < Mask.size() && Mask[m] == u'*')
        ++m;
    return m == Mask.size();
}
