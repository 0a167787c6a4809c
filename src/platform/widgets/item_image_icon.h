// ItemImageIcon: an icon that shows one image of an image list.
#pragma once

#include <QIcon>

class TImageList;

// The icon of image Index of List, taken from the list whenever it is shown: it holds no picture of
// its own, and a list that draws its pictures when first asked draws this one only once it shows.
// Other modes than Normal are the style's variants of it, as for any icon made from a pixmap. List
// outlives the icon and its copies.
QIcon ItemImageIcon(const TImageList& List, int Index);
