// ProductTitle.
#include "dialogs/product_title.h"

#include "platform/rtl/application.h"

QString ProductTitle()
{
    // Falls back to the fixed product name while Application is null.
    return Application ? Application->Title() : QStringLiteral("Tarnwick Halyard FTP 5.2");
}
