// The name check every reader of listings applies, on bytes and on text alike.
#include "ftp/listing/listing_line_fields.h"

#include <gtest/gtest.h>

#include <QString>

// A "/" or a NUL anywhere in a name of any length makes it unsafe; bytes that differ from them by
// one bit, or that are high, do not.
TEST(ListingLineFields, ASlashOrNulAnywhereMakesANameUnsafe)
{
    const QByteArray pattern("a\xaf\x80\x01.0\x7f", 7);
    for (int length = 1; length <= 20; ++length) {
        QByteArray clean;
        for (int i = 0; i < length; ++i)
            clean += pattern[i % pattern.size()];
        EXPECT_TRUE(IsSafeEntryName(QByteArrayView(clean))) << length;
        EXPECT_TRUE(IsSafeEntryName(QStringView(QString::fromLatin1(clean)))) << length;
        for (int at = 0; at < length; ++at) {
            for (const char bad : {'/', '\0'}) {
                QByteArray name = clean;
                name[at] = bad;
                EXPECT_FALSE(IsSafeEntryName(QByteArrayView(name))) << length << " " << at << " " << int(bad);
                EXPECT_FALSE(IsSafeEntryName(QStringView(QString::fromLatin1(name)))) << length << " " << at;
            }
        }
    }
}
