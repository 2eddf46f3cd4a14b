#include "core/disk/named_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/transfer_bench.h"

namespace morvane {
namespace {

TEST(FindListedFile, ANameInSeveralUserAreasNeedsItsUserNumber) {
    testing::SameNameInThreeUserAreas b;
    b.Put(6, {testing::EntryOf("NOTES", "", 5, 0, 1, {16}, true)});
    struct Case {
        std::string name;
        std::optional<int> user;
        std::optional<int> row;
        std::vector<int> users;
    };
    const std::vector<Case> cases = {
        {"STAT.COM", std::nullopt, 1, {}},  // one user area: that file
        {"stat.com", std::nullopt, 1, {}},
        {"STAT.COM", 0, 1, {}},
        {"STAT.COM", 1, std::nullopt, {}},
        {"XREF.COM", std::nullopt, std::nullopt, {0, 1, 3}},
        {"xref.com", std::nullopt, std::nullopt, {0, 1, 3}},
        {"XREF.COM", 0, 0, {}},
        {"XREF.COM", 1, 2, {}},
        {"XREF.COM", 3, 4, {}},
        {"XREF.COM", 2, std::nullopt, {}},
        {"C.SUB", std::nullopt, std::nullopt, {1, 3}},
        {"C.SUB", 3, 5, {}},
        {"notes", std::nullopt, 6, {}},  // a name without a type, found without its point
        {"NOTES.", 5, 6, {}},
        {"MISSING.COM", std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + (c.user ? std::to_string(*c.user) : "-"));
        const NamedFile found = FindListedFile(b.state.disk, c.name, c.user);
        EXPECT_EQ(found.row, c.row);
        EXPECT_EQ(found.users, c.users);
    }
}

}  // namespace
}  // namespace morvane
