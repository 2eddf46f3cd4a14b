/*
 * Tests FindListedFile on a bench holding a name in several user areas. The result is a single row
 * when the name, and the user number if given, pick out one file. When they don't, `users` lists
 * the areas that hold the name. `twins` lists rows whose names differ only in case from the name
 * given.
 */
#include "core/disk/named_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/row_name.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

// `row` is the directory row expected, or nullopt when no single file is found; `users` is filled
// only when the name is ambiguous across areas.
struct Named {
    std::string name;
    std::string fileName;
    std::optional<int> user;
    std::optional<int> row;
    std::vector<int> users;
};

class FindListedFile : public ::testing::TestWithParam<Named> {};

TEST_P(FindListedFile, ANameInSeveralUserAreasNeedsItsUserNumber) {
    testing::SameNameInThreeUserAreas b;
    // Row 6 holds NOTES in user 5 with a blank type, so names without a point can be checked.
    b.Put(6, {testing::EntryOf("NOTES", "", 5, 0, 1, {16}, true)});
    const Named& c = GetParam();
    const NamedFile found = morvane::FindListedFile(ListDirectory(b.state.disk, b.state.files).files, c.fileName, c.user);
    EXPECT_EQ(found.row, c.row);
    EXPECT_EQ(found.users, c.users);
}

// XREF.COM sits in rows 0, 2 and 4 (users 0, 1 and 3). C.SUB is in users 1 and 3, with row 5 in
// user 3. A lower-case name finds them all the same.
INSTANTIATE_TEST_SUITE_P(
    Names, FindListedFile,
    ::testing::Values(
        Named{"InItsOneUserArea", "STAT.COM", std::nullopt, 1, {}},  // that file
        Named{"InLowerCase", "stat.com", std::nullopt, 1, {}}, Named{"InItsUserArea", "STAT.COM", 0, 1, {}},
        Named{"NotInAnotherUserArea", "STAT.COM", 1, std::nullopt, {}},
        Named{"InSeveralUserAreas", "XREF.COM", std::nullopt, std::nullopt, {0, 1, 3}},
        Named{"InSeveralUserAreasInLowerCase", "xref.com", std::nullopt, std::nullopt, {0, 1, 3}},
        Named{"OfSeveralInUser0", "XREF.COM", 0, 0, {}}, Named{"OfSeveralInUser1", "XREF.COM", 1, 2, {}},
        Named{"OfSeveralInUser3", "XREF.COM", 3, 4, {}}, Named{"OfSeveralNotInUser2", "XREF.COM", 2, std::nullopt, {}},
        Named{"InTwoUserAreas", "C.SUB", std::nullopt, std::nullopt, {1, 3}}, Named{"OfTwoInUser3", "C.SUB", 3, 5, {}},
        // a name without a type, found without its point
        Named{"WithoutTypeOrPoint", "notes", std::nullopt, 6, {}}, Named{"WithoutTypeWithItsPoint", "NOTES.", 5, 6, {}},
        Named{"Missing", "MISSING.COM", std::nullopt, std::nullopt, {}}),
    testing::NameOfRow{});

// Like Named, plus `twins`: the rows whose names differ only in case within the area searched.
struct Twins {
    std::string name;
    std::string fileName;
    std::optional<int> user;
    std::optional<int> row;
    std::vector<int> users;
    std::vector<int> twins;
};

class FindListedTwins : public ::testing::TestWithParam<Twins> {};

// xref.com beside XREF.COM in user 1: a name finds both, and is one of them byte for byte or neither.
TEST_P(FindListedTwins, ANameFindsFilesDifferingOnlyInCase) {
    testing::SameNameInThreeUserAreas b;
    // Row 6 adds lower-case xref.com to user 1 beside XREF.COM in row 2, giving that area a pair
    // of twins.
    b.Put(6, {testing::EntryOf("xref", "com", 1, 0, 1, {16}, true)});
    const Twins& c = GetParam();
    const NamedFile found = morvane::FindListedFile(ListDirectory(b.state.disk, b.state.files).files, c.fileName, c.user);
    EXPECT_EQ(found.row, c.row);
    EXPECT_EQ(found.users, c.users);
    EXPECT_EQ(found.twins, c.twins);
}

// An exact byte match picks its twin, so "xref.com" with no user finds row 6, the only lower-case
// copy. "Xref.com" matches neither twin, so no row is found. Twins are listed only where user 1 is
// the one area searched or found; user 0 has none.
INSTANTIATE_TEST_SUITE_P(
    Names, FindListedTwins,
    ::testing::Values(Twins{"UpperCaseInThreeUserAreas", "XREF.COM", std::nullopt, std::nullopt, {0, 1, 3}, {}},
                      Twins{"LowerCaseOnlyInUser1", "xref.com", std::nullopt, 6, {}, {2, 6}},
                      Twins{"UpperCaseInUser1", "XREF.COM", 1, 2, {}, {2, 6}},
                      Twins{"LowerCaseInUser1", "xref.com", 1, 6, {}, {2, 6}},
                      Twins{"NeitherInUser1", "Xref.com", 1, std::nullopt, {}, {2, 6}},
                      Twins{"NeitherInSeveralUserAreas", "Xref.com", std::nullopt, std::nullopt, {0, 1, 3}, {}},
                      Twins{"LowerCaseInUser0HasNoTwin", "xref.com", 0, 0, {}, {}}),
    testing::NameOfRow{});

}  // namespace
}  // namespace morvane
