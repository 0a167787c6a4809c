// ApplicationTitle: the program's title as the window's caption and the messages name it.
#pragma once

#include "platform/rtl/application.h"

#include <QString>

// "" before the application object is made.
inline QString ApplicationTitle()
{
    return Application ? Application->Title() : QString();
}
