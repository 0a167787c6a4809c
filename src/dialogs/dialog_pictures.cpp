// The dialogs' image lists, filled from the compiled-in pictures.
#include "dialogs/dialog_pictures.h"

#include "platform/graphics/image_list.h"
#include "routines/desktop/bitmap_resources.h"

#include <QImage>

namespace {

// Fills the list only while it is empty, so repeated calls return the same pictures without adding
// them again; each name N is loaded from ":/dialogs/N.png" in the given order, which fixes the
// indexes.
TImageList& Filled(TImageList& List, std::initializer_list<const char*> Names)
{
    if (List.Count() == 0) {
        for (const char* name : Names)
            List.Add(QImage(QStringLiteral(":/dialogs/%1.png").arg(QLatin1String(name))));
    }
    return List;
}

} // namespace

TImageList& PermissionCellImages()
{
    // Made on the first call and kept for the program's life.
    static TImageList list(16, 16);
    return Filled(list, {"CHECK_OFF", "CHECK_ON"});
}

TImageList& LabelImages()
{
    static TImageList list(16, 16);
    return Filled(list, {"NOTE"});
}

QImage ColorFramePicture()
{
    return QImage(QStringLiteral(":/dialogs/COLOR_PALETTE.png"));
}

// A null image when LoadGlyph fails; otherwise the glyph is scaled to fit 16 x 16 keeping its
// proportions, e.g. 32 x 24 becomes 16 x 12.
QImage SmallGlyph(int Index)
{
    QImage glyph;
    if (!LoadGlyph(glyph, Index))
        return {};
    return glyph.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
