// The dialogs' own pictures as image lists.
#pragma once

#include <QImage>

class TImageList;

// The two cells of the permission grid: 0 unchecked, 1 checked (16 x 16).
TImageList& PermissionCellImages();
// The pictures an HTML label offers its texts as "idx:0" ...: 0 the note (16 x 16).
TImageList& LabelImages();
// The picture centred on the Font Wizard's colour frame: a painter's palette (16 x 16).
QImage ColorFramePicture();
// The program's glyph Index (TGlyphIndex) at the size of a list's pictures (16 x 16); a null
// image when there is none.
QImage SmallGlyph(int Index);
