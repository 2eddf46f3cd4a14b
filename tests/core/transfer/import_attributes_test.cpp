/*
 * Checks how ImportAttributeWord turns the user-area text and three attribute boxes into one
 * 16-bit word.
 */
#include "core/transfer/import_attributes.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(ImportAttributes, UserBoxAndAttributeBoxesMakeTheWord) {
    // Read-only adds 0x100, archive 0x200 and system 0x400. The user wraps into 0..15 (20→4,
    // -1→15). Halves round to even (4.5→4, 5.5→6), and unreadable text gives user 0.
    const struct {
        const char* user;
        bool readOnly, archive, system;
        std::uint16_t word;
    } cases[] = {
        {"5", true, false, true, 0x505}, {"0", false, false, false, 0},      {"15", true, true, true, 0x70F},
        {"20", false, false, false, 4},  {"16", false, false, false, 0},     {"17", false, true, false, 0x201},
        {"-1", false, false, false, 15}, {"abc", true, false, false, 0x100}, {"", false, false, false, 0},
        {"4.5", false, false, false, 4}, {"5.5", false, false, false, 6},    {"3 users", false, false, false, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImportAttributeWord(c.user, c.readOnly, c.archive, c.system), c.word) << '"' << c.user << '"';
}

}  // namespace
}  // namespace morvane
