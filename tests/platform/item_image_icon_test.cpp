// ItemImageIcon: an icon that shows an image list's picture, drawn only when the icon is shown.
#include "platform/widgets/item_image_icon.h"

#include "platform/graphics/image_list.h"

#include <gtest/gtest.h>

TEST(ItemImageIcon, ShowsTheListsPictureOnceShownAndTheStylesDisabledVariant)
{
    int drawn = 0;
    TImageList list(16, 16);
    // AddPictures registers two pictures whose callback runs only when a picture is first needed,
    // so the counter shows exactly when drawing happens.
    list.AddPictures(2, [&](int) {
        ++drawn;
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return image;
    });
    const QIcon icon = ItemImageIcon(list, 1);
    EXPECT_FALSE(icon.isNull());
    // Index 2 is past the two pictures, so no icon is made for it.
    EXPECT_TRUE(ItemImageIcon(list, 2).isNull());
    EXPECT_EQ(drawn, 0);

    // Asking for a pixmap is the first time the picture is needed, so one draw happens here; the
    // smaller size and the disabled mode below reuse that drawn image, and the count stays at one.
    const QImage normal = icon.pixmap(16, 16).toImage();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(normal.size(), QSize(16, 16));
    EXPECT_EQ(normal.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(icon.actualSize(QSize(8, 8)), QSize(8, 8));
    EXPECT_EQ(icon.pixmap(8, 8).size(), QSize(8, 8));
    EXPECT_NE(icon.pixmap(16, 16, QIcon::Disabled).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(drawn, 1);
}
