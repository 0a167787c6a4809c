// The arena of listing texts: its texts are ordinary QStrings that live on without it and without
// each other, in any order, and may be changed in place.
#include "ftp/listing/listing_arena.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ListingArena, TextsAreLatin1AndEndInANull)
{
    TListingArena arena;
    const QByteArray longText(2 * 1024 * 1024, 'x'); // larger than the first blocks
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"name.txt", QStringLiteral("name.txt")},
        {"caf\xe9", QStringLiteral("caf\u00e9")},
        {longText, QString(longText.size(), u'x')},
        {"after the long one", QStringLiteral("after the long one")},
    };
    for (const Case& c : cases) {
        const QString text = arena.Latin1(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.utf16()[text.size()], u'\0');
    }
    const QString empty = arena.Latin1(QByteArrayView("", 0));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
}

TEST(ListingArena, TextsOutliveTheArenaAndChangeAlone)
{
    std::vector<QString> names;
    std::vector<QString> sizes;
    QString kept;
    {
        TListingArena arena;
        for (int i = 0; i < 3000; ++i) { // over several blocks
            names.push_back(arena.Latin1(QByteArray("name") + QByteArray::number(i)));
            sizes.push_back(arena.Latin1(QByteArray::number(i * 7)));
        }
        kept = arena.Latin1("kept");
    }
    // A text changed where it stands leaves its neighbours in the block as they are.
    names[10] += QStringLiteral(" and more");
    sizes[10].prepend(u'-');
    EXPECT_EQ(names[10], QStringLiteral("name10 and more"));
    EXPECT_EQ(sizes[10], QStringLiteral("-70"));
    EXPECT_EQ(names[11], QStringLiteral("name11"));
    EXPECT_EQ(sizes[9], QStringLiteral("63"));
    // Freed in any order; the last text of the first blocks still reads and grows.
    QString name = names[0];
    for (std::size_t i = names.size(); i-- > 1;) {
        names[i] = QString();
        sizes[i] = QString();
    }
    names.clear();
    sizes.clear();
    EXPECT_EQ(name, QStringLiteral("name0"));
    name.squeeze(); // the only text left in its block, past the block's start
    EXPECT_EQ(name, QStringLiteral("name0"));
    kept.append(QString(5000, u'k'));
    EXPECT_EQ(kept.size(), 5004);
    EXPECT_EQ(kept.first(5), QStringLiteral("keptk"));
}
