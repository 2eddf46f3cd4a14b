#include "core/text/cp437.h"

#include <gtest/gtest.h>

#include <string_view>

#include "core/text/host_text.h"

namespace morvane {
namespace {

using namespace std::literals;

// The IBM PC screen glyphs, one row of the familiar 16 x 16 chart per line.
// clang-format off
constexpr std::u32string_view kIbm437[16] = {
    U"\0☺☻♥♦♣♠•◘○◙♂♀♪♫☼"sv,
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"sv,
    U" !\"#$%&'()*+,-./"sv,
    U"0123456789:;<=>?"sv,
    U"@ABCDEFGHIJKLMNO"sv,
    U"PQRSTUVWXYZ[\\]^_"sv,
    U"`abcdefghijklmno"sv,
    U"pqrstuvwxyz{|}~⌂"sv,
    U"ÇüéâäàåçêëèïîìÄÅ"sv,
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"sv,
    U"áíóúñÑªº¿⌐¬½¼¡«»"sv,
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"sv,
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"sv,
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"sv,
    U"αßΓπΣσµτΦΘΩδ∞φε∩"sv,
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"sv,
};
// clang-format on

TEST(Cp437, TableMatchesTheStandardChartByteByByte) {
    const auto& table = Cp437Table();
    for (int row = 0; row < 16; ++row) {
        ASSERT_EQ(kIbm437[row].size(), 16u) << "chart row " << row;
        for (int col = 0; col < 16; ++col) {
            const int byte = row * 16 + col;
            EXPECT_EQ(static_cast<std::uint32_t>(table[byte]), static_cast<std::uint32_t>(kIbm437[row][col]))
                << "byte 0x" << std::hex << byte;
        }
    }
    // The four bytes where common converters differ from the screen chart.
    EXPECT_EQ(table[0x1A], U'\u2192');
    EXPECT_EQ(table[0x1C], U'\u221F');
    EXPECT_EQ(table[0x7F], U'\u2302');
    EXPECT_EQ(table[0xE6], U'\u00B5');
}

TEST(Cp437, DisplayTextConvertsEveryByteAndShowsNulAsBlank) {
    EXPECT_EQ(Cp437ToUtf8("STAT.COM"), "STAT.COM");
    EXPECT_EQ(Cp437ToUtf8("\x80\xE1X\xFE"), "ÇßX■");
    EXPECT_EQ(Cp437ToUtf8("A\x1A\x42"), "A→B");
    EXPECT_EQ(Cp437ToUtf8("A\0B"sv), "A B");
    EXPECT_EQ(Cp437ToUtf8("\xFF"), "\u00A0");
    EXPECT_EQ(Cp437ToUtf8(""), "");
}

TEST(HostText, ValidUtf8StaysElseLatin1) {
    const struct {
        std::string_view raw;
        std::string_view shown;
    } cases[] = {
        {"8\" SSSD 243K", "8\" SSSD 243K"},
        {"Ma\xC3\xAFs", "Maïs"},                      // valid two-byte form
        {"\xE2\x82\xAC 5", "€ 5"},                    // valid three-byte form
        {"\xF0\x9F\x92\xBE", "💾"},                    // valid four-byte form
        {"Caf\xE9", "Café"},                          // lone Latin-1 byte
        {"\xC0\xAF", "À¯"},                           // overlong slash
        {"\xED\xA0\x80", "í\u00A0\u0080"},            // surrogate
        {"\xE2\x82", "â\u0082"},                      // cut short
        {"\xF4\x90\x80\x80", "ô\u0090\u0080\u0080"},  // above U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(HostTextAsUtf8(c.raw), c.shown) << c.raw;
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_FALSE(IsValidUtf8("\x80"));
}

}  // namespace
}  // namespace morvane
