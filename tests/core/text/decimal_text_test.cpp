#include "core/text/decimal_text.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(DecimalText, FifteenSignificantDigitsWithoutExponentOrTrailingZeros) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {248832.0 / 128 / 26, "74.7692307692308"},
        {2056, "2056"},
        {0, "0"},
        {-0.0, "0"},
        {-5120.0 / 128 / 26, "-1.53846153846154"},
        {0.5, "0.5"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345678.0, "123456789012346000"},
        {0.000001, "0.000001"},
        {2.5e-7, "0.00000025"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalText(c.x), c.text) << c.x;
}

}  // namespace
}  // namespace morvane
