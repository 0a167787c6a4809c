// WildcardMatch: a name against a mask of "*" and "?" wildcards.
#pragma once

#include <QStringView>

// True when Mask matches the whole of Name: "*" stands for any run of characters (none
// included), "?" for any one character; other characters match themselves, with or without
// regard to case as Sensitivity says.
bool WildcardMatch(QStringView Name, QStringView Mask, Qt::CaseSensitivity Sensitivity);
