// Size, duration and date texts with fixed formats.
#include "platform/rtl/format.h"
#include "routines/size_texts.h"
#include "support/clock_scope.h"
#include "support/format_settings_scope.h"
#include "support/numeric_locale_scope.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

// Each byte count is checked against both formatters; for example 1536000 bytes is 1536000 /
// 1048576 = 1.4648 MB, shown with two decimals as 1.46 MB.
TEST(SizeTexts, SizesInBytesKilobytesAndMegabytes)
{
    // The scope's default settings supply the dot separator that the expected texts use.
    FormatSettingsScope formats;
    struct Case {
        std::int64_t bytes;
        const char* sizeKB;
        const char* byteSize;
    };
    // FormatSizeKB shows 0 to 1024 bytes as 1 KB, while FormatByteSize keeps plain bytes up to
    // 1024; above 999 MB the fraction goes, and INT64_MAX / 1048576, just under 8796093022208,
    // rounds up to it.
    const Case cases[] = {
        {-1, "", "-1 bytes"},
        {0, "1 KB", "0 bytes"},
        {1024, "1 KB", "1024 bytes"},
        {1025, "1 KB", "1 KB"},
        {2048, "2 KB", "2 KB"},
        {1048575, "1023 KB", "1023 KB"},
        {1048576, "1 MB", "1 MB"},
        {1536000, "1.46 MB", "1.46 MB"},
        {1047527424, "999 MB", "999 MB"},
        {1048051712, "1000 MB", "1000 MB"}, // 999.5 MB rounds to four digits
        {5000000000, "4768 MB", "4768 MB"}, // no exponent form
        {INT64_MAX, "8796093022208 MB", "8796093022208 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FormatSizeKB(c.bytes), c.sizeKB);
        EXPECT_EQ(FormatByteSize(c.bytes), c.byteSize);
    }

    // FormatKBSize takes kilobytes: 1024 KB is 1 MB, 1500 / 1024 = 1.46 MB, and 2000000 / 1024 =
    // 1953.1 is shown whole as 1953 MB.
    EXPECT_EQ(FormatKBSize(-1), "");
    EXPECT_EQ(FormatKBSize(0), "0 KB");
    EXPECT_EQ(FormatKBSize(1023), "1023 KB");
    EXPECT_EQ(FormatKBSize(1024), "1 MB");
    EXPECT_EQ(FormatKBSize(1500), "1.46 MB");
    EXPECT_EQ(FormatKBSize(2000000), "1953 MB");
}

TEST(SizeTexts, DurationsAndTheLocaleSeparator)
{
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    FormatSettingsScope formats(comma);
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // With the comma separator, 90 seconds is 1,5 minutes, and 3599 seconds (59.98 minutes) still
    // shows as 60 Minute(s) rather than as an hour.
    const Case cases[] = {
        {0, "0 Seconds"},       {59, "59 Seconds"},  {60, "1 Minute(s)"},   {90, "1,5 Minute(s)"},
        {3599, "60 Minute(s)"}, {3600, "1 Hour(s)"}, {5400, "1,5 Hour(s)"}, {3600 * 1000, "1000 Hour(s)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
    // Milliseconds round to whole seconds, so 1499 gives 1 and 1500 gives 2, and a negative count
    // shows as 0 Seconds.
    EXPECT_EQ(FormatDurationMs(0), "0 Seconds");
    EXPECT_EQ(FormatDurationMs(-5), "0 Seconds");
    EXPECT_EQ(FormatDurationMs(1499), "1 Seconds");
    EXPECT_EQ(FormatDurationMs(1500), "2 Seconds");
    EXPECT_EQ(FormatDurationMs(90000), "1,5 Minute(s)");
}

// A German user's sizes, rates and durations: the locale's comma and dot, whatever the C
// library's numbers are set to (the program's start sets them from LANG).
TEST(SizeTexts, GermanSizesAndRatesIgnoreTheCLibrarysLocale)
{
    NumericLocaleScope numeric;
    HFTP_NEED_NUMERIC_LOCALE(numeric);
    FormatSettingsScope formats(GermanNumberFormats());
    EXPECT_EQ(FormatSizeKB(131072000), "125 MB");
    EXPECT_EQ(FormatSizeKB(1234567), "1,18 MB");
    EXPECT_EQ(FormatKBSize(1500), "1,46 MB");
    // Trailing zeros are dropped: 5033165 bytes is exactly 4.8 MB and shows as 4,8 MB, while
    // 1234567 bytes (1.177 MB) keeps two decimals as 1,18 MB.
    EXPECT_EQ(Format(QStringLiteral("Transferred %s of %s"), {FormatByteSize(5033165), FormatByteSize(3040870)}),
              "Transferred 4,8 MB of 2,9 MB");
    EXPECT_EQ(FormatByteSize(1572864) + QStringLiteral("/Sec"), "1,5 MB/Sec");
    EXPECT_EQ(FormatDuration(5400), "1,5 Hour(s)");
}

TEST(SizeTexts, LongDateTimeUsesTheClockForZero)
{
    FormatSettingsScope formats;
    const TDateTime moment = EncodeDate(2026, 1, 15) + EncodeTime(22, 30, 5, 0);
    EXPECT_EQ(FormatDateTimeLong(moment), "Thursday, January 15, 2026, 10:30:05 PM");
    // Once the clock is fixed at the moment, a zero date-time stands for now and gives the same
    // text; 22:30:05 is shown as 10:30:05 PM.
    ClockScope clock(moment);
    EXPECT_EQ(FormatDateTimeLong(0), "Thursday, January 15, 2026, 10:30:05 PM");
}
