// ProductTitle: the program's title for the captions of its message boxes.
#pragma once

#include <QString>

// The application object's title, or the product's name while there is no application object.
QString ProductTitle();
