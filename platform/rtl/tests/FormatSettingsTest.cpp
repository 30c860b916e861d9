// The locale's formats arrive in the class library's letters.
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>
#include <locale.h>

using namespace rtl;

TEST(FormatSettings, StrftimeFormatsBecomeFormatLetters)
{
    // Minutes become nn because mm already means month. A zone has no letter, so "%H:%M:%S %Z"
    // loses %Z and the space before it. Literal letters are quoted one at a time, which turns "de"
    // into "d""e", and the E in %Ey is skipped.
    struct Case {
        const char* strftime;
        const char* letters;
    } cases[] = {
        {"%d/%m/%Y", "dd/mm/yyyy"},
        {"%m/%d/%Y", "mm/dd/yyyy"},
        {"%d.%m.%Y", "dd.mm.yyyy"},
        {"%Y-%m-%d", "yyyy-mm-dd"},
        {"%F", "yyyy-mm-dd"},
        {"%H:%M:%S", "hh:nn:ss"},
        {"%T", "hh:nn:ss"},
        {"%r", "hh:nn:ss AMPM"},
        {"%I:%M:%S %p", "hh:nn:ss AMPM"},
        {"%H:%M:%S %Z", "hh:nn:ss"},
        {"%e de %B", "d \"d\"\"e\" mmmm"},
        {"%Ey", "yy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFromStrftime(c.strftime), c.letters) << c.strftime;
}

TEST(FormatSettings, TheCLocaleGivesTheClassicSettings)
{
    const TFormatSettings c = TFormatSettings::FromLocale("C");
    EXPECT_EQ(c.ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(c.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(c.DecimalSeparator, ".");
    // An unknown locale name does not fail: it gives the same short date as "C".
    EXPECT_EQ(TFormatSettings::FromLocale("xx_NOWHERE.UTF-8").ShortDateFormat, "dd/mm/yyyy");
}

TEST(FormatSettings, NationalLocale)
{
    // newlocale returns null when the system lacks the locale. The test is then skipped, since its
    // expectations hold just where the locale is installed.
    locale_t probe = newlocale(LC_ALL_MASK, "pt_BR.UTF-8", locale_t(nullptr));
    if (!probe)
        GTEST_SKIP() << "locale pt_BR.UTF-8 is not installed";
    freelocale(probe);
    const TFormatSettings br = TFormatSettings::FromLocale("pt_BR.UTF-8");
    EXPECT_EQ(br.ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(br.DateSeparator, "/");
    EXPECT_EQ(br.DecimalSeparator, ",");
    EXPECT_EQ(br.ThousandSeparator, ".");
    // Month names count from zero, so index 2 is March.
    EXPECT_EQ(br.LongMonthNames[2], "mar\u00E7o");
}
