#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "core/platform/host_path.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {
namespace {

TEST(NumberText, StrGroupedAndBlankZero) {
    EXPECT_EQ(SignedNumberText(41), " 41");
    EXPECT_EQ(SignedNumberText(0), " 0");
    EXPECT_EQ(SignedNumberText(-3), "-3");
    const struct {
        std::int64_t n;
        const char* grouped;
        const char* blankZero;
    } cases[] = {
        {0, "0", ""},
        {999, "999", "999"},
        {1000, "1,000", "1,000"},
        {16768, "16,768", "16,768"},
        {246784, "246,784", "246,784"},
        {1234567, "1,234,567", "1,234,567"},
        {-2048, "-2,048", "-2,048"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGrouped(c.n, ","), c.grouped) << c.n;
        EXPECT_EQ(FormatGroupedBlankZero(c.n, ","), c.blankZero) << c.n;
    }
    EXPECT_EQ(FormatGrouped(256256, "."), "256.256");
}

TEST(NumberText, ValReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},     {"abc", 0},    {"42", 42}, {" 4 2 ", 42}, {"-7x", -7},    {"3abc", 3},  {"2.5", 2.5},
        {".5", 0.5}, {"1e3", 1000}, {"1e", 1},  {"+8", 8},     {"\t1\n2", 12}, {"1,000", 1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumberInText(c.text), c.value) << c.text;
}

TEST(NumberText, ValReadsAPointUnderACommaLocale) {
    // The window runs under the user's locale; "2.5" must not read as 2 where the decimal mark is ",".
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const double value = NumberInText("2.5");
    const std::int32_t unformatted = GroupedNumberValue("1,234.5");
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_DOUBLE_EQ(value, 2.5) << comma;
    EXPECT_EQ(unformatted, 1234) << comma;
}

TEST(NumberText, HugeValuesStopAtTheEndsOfTheRange) {
    constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();
    constexpr auto int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(GroupedNumberValue("99,999,999,999,999,999,999"), int32Max);
    EXPECT_EQ(GroupedNumberValue("-99999999999999999999"), int32Min);
    EXPECT_EQ(GroupedNumberValue("1e400"), int32Max);
    EXPECT_EQ(GroupedNumberValue("-1e400"), int32Min);
    EXPECT_EQ(RoundHalfEven(1e30), int64Max);
    EXPECT_EQ(RoundHalfEven(-1e30), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    EXPECT_EQ(RoundUp(1e30), int64Max);
}

TEST(NumberText, HexRoundingAndHexText) {
    EXPECT_EQ(HexDigitsValue("00E9"), 0xE9u);
    EXPECT_EQ(HexDigitsValue("fFzz"), 0xFFu);
    EXPECT_EQ(HexDigitsValue(""), 0u);
    EXPECT_EQ(HexDigitsValue(" 1"), 0u);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(Hex(0), "0");
    EXPECT_EQ(Hex(49152), "C000");
}

TEST(Strings, WordsPaddingAndNumbers) {
    EXPECT_EQ(PadRight("COM", 2), "COM");
    EXPECT_EQ(PadRight("COM", 5), "COM  ");
    EXPECT_EQ(PadLeft("5,248", 9), "    5,248");
    EXPECT_EQ(GroupedNumberValue("256,256"), 256256);
    EXPECT_EQ(GroupedNumberValue(""), 0);
    EXPECT_EQ(RoundUp(0), 0);
    EXPECT_EQ(RoundUp(1000.0 / 128), 8);
    EXPECT_EQ(RoundUp(25600.0 / 128), 200);
    EXPECT_TRUE(EqualsIgnoreCase("cpm22.dsk", "CPM22.DSK"));
}

TEST(Strings, AddBackslashUsesTheHostSeparator) {
    const std::string sep(1, kPathSeparator);
    EXPECT_EQ(WithTrailingSeparator(""), sep);
    EXPECT_EQ(WithTrailingSeparator("a"), "a" + sep);
    EXPECT_EQ(WithTrailingSeparator("a" + sep), "a" + sep);
}

}  // namespace
}  // namespace morvane
