#include "core/text/typed_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace morvane {
namespace {

TEST(TypedNumber, TheNumberAtTheStartOfTheText) {
    const struct {
        const char* text;
        double value;
        std::int64_t whole;
    } cases[] = {
        {"3", 3, 3},  {"  3", 3, 3},  {"3abc", 3, 3}, {"3 4", 3, 3},  {"3e2", 3, 3},  {"abc", 0, 0},   {"", 0, 0},
        {"-", 0, 0},  {"-0", 0, 0},   {".4", 0.4, 0}, {".5", 0.5, 0}, {".6", 0.6, 1}, {"2.5", 2.5, 2}, {"3.5", 3.5, 4},
        {"5.", 5, 5}, {"-1", -1, -1}, {"+7x", 7, 7},  {"20", 20, 20}, {"6/..", 6, 6}, {"0.4", 0.4, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(LeadingWholeNumber(c.text), c.whole) << '"' << c.text << '"';
    }
    EXPECT_EQ(LeadingWholeNumber(std::string(400, '9')), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace morvane
