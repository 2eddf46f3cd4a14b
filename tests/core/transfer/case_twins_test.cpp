// FOO.TXT and foo.txt in one user area: every operation on a listed file takes that file's exact
// entries, never its twin's; a file written over the name refuses unless told which one it means.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/transfer/delete.h"
#include "core/transfer/file_properties.h"
#include "core/transfer/import.h"
#include "core/transfer/rename.h"
#include "core/transfer/several_files.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;
using testing::Shown;

// Slots 0 and 1 of user area 0 hold FOO.TXT and foo.txt, each 8 records in one block of its own (2
// and 3). Put runs in the constructor body, so both const members are already built when it copies
// them.
struct TwinsBench : Bench {
    TwinsBench() : Bench(kDefaultType) { Put(0, {upper, lower}); }
    const DirEntry upper = EntryOf("FOO", "TXT", 0, 0, 8, {2});
    const DirEntry lower = EntryOf("foo", "txt", 0, 0, 8, {3});
};

// Byte 0 of an entry is its user area. Writing 0xE5 there is how a deletion frees an entry; the
// rest of the entry's bytes stay as they were.
DirEntry WithUser(DirEntry e, std::uint8_t user) {
    e[0] = user;
    return e;
}

// One row of the table. `entries` builds the expected slots 0 and 1 from the bench, and `shown`
// defaults to empty, meaning the operation must show no dialog at all.
struct TwinCase {
    std::string name;
    std::function<Outcome(TwinsBench&)> operation;
    Outcome::Kind outcome;
    std::function<std::vector<DirEntry>(const TwinsBench&)> entries;  // entries 0 and 1 afterwards
    std::vector<Shown> shown{};
};

class OnATwin : public ::testing::TestWithParam<TwinCase> {};

// Every row first writes a host file FOO.TXT holding "new". Only the import rows read it; the
// image is the same for all other rows.
TEST_P(OnATwin, ActsOnItsExactEntriesOnly) {
    const TwinCase& c = GetParam();
    TwinsBench b;
    b.folder.Write("FOO.TXT", "new");
    EXPECT_EQ(c.operation(b).kind, c.outcome);
    EXPECT_EQ(b.Entries(0, 1), c.entries(b));
    EXPECT_EQ(b.prompt.shown, c.shown);
}

// The refusal names both twins with their user area, so the user can see which files the name
// could mean.
const Shown kTwinsRefused{
    "message", "'FOO.TXT' stands for several files that differ only in case: 0:FOO.TXT and 0:foo.txt", kCaseTwinsTitle};

INSTANTIATE_TEST_SUITE_P(
    CaseTwins, OnATwin,
    ::testing::Values(
        TwinCase{"DeleteTheLowerCaseOne", [](TwinsBench& b) { return DeleteImageFile(b.state, "foo.txt", 0); },
                 Outcome::Done,
                 [](const TwinsBench& b) {
                     // Deleting the lower-case name frees only entry 1. The upper-case twin at
                     // entry 0 is compared whole, so any change to it fails the row.
                     return std::vector{b.upper, WithUser(b.lower, 0xE5)};
                 }},
        TwinCase{"DeleteTheUpperCaseOne", [](TwinsBench& b) { return DeleteImageFile(b.state, "FOO.TXT", 0); },
                 Outcome::Done,
                 [](const TwinsBench& b) {
                     return std::vector{WithUser(b.upper, 0xE5), b.lower};
                 }},
        TwinCase{
            "RenameTheLowerCaseOne",
            [](TwinsBench& b) { return RenameImageFile(b.state, "foo.txt", 0, "BAR.TXT", ImplausibleWrites::Ask); },
            Outcome::Done,
            [](const TwinsBench& b) {
                // The renamed entry keeps its user area, record count and block 3; only the name
                // bytes change.
                return std::vector{b.upper, EntryOf("BAR", "TXT", 0, 0, 8, {3})};
            }},
        TwinCase{
            "RenameOntoItsTwinIsRefused",
            [](TwinsBench& b) { return RenameImageFile(b.state, "foo.txt", 0, "FOO.TXT", ImplausibleWrites::Ask); },
            Outcome::Refused,
            [](const TwinsBench& b) {
                // foo.txt may not become FOO.TXT because that exact name is taken, and both
                // entries stay byte for byte.
                return std::vector{b.upper, b.lower};
            },
            std::vector<Shown>{{"message", "File 'FOO.TXT' already exists in user area 0", "Name Exists"}}},
        TwinCase{
            "MoveTheUpperCaseOne",
            [](TwinsBench& b) {
                // The three flags are off and the last field is 2; the expected entries show that
                // it moves the file to user area 2.
                return ChangeFileProperties(b.state, "FOO.TXT", 0, {false, false, false, 2}, ImplausibleWrites::Ask);
            },
            Outcome::Done,
            [](const TwinsBench& b) {
                // Only the upper-case entry's user byte becomes 2; foo.txt stays in user area 0.
                return std::vector{WithUser(b.upper, 2), b.lower};
            }},
        TwinCase{"PutOverTheNameIsRefused",
                 [](TwinsBench& b) { return ImportHostFile(b.state, b.folder.Folder() + "FOO.TXT", 0, {}); },
                 Outcome::Refused,
                 [](const TwinsBench& b) {
                     // Without exactNames the import refuses before asking anything, so no
                     // overwrite question is shown and neither entry changes.
                     return std::vector{b.upper, b.lower};
                 },
                 std::vector<Shown>{kTwinsRefused}},
        TwinCase{"PutOverTheNameExactlyReplacesTheUpperCaseOne",
                 [](TwinsBench& b) {
                     // The queued "Yes" answers the overwrite question that the exact-name import
                     // asks.
                     b.prompt.Answer("Yes");
                     FileChoices exact;
                     // With exactNames set, "FOO.TXT" matches only the upper-case entry, so the
                     // twin no longer makes the name ambiguous.
                     exact.exactNames = true;
                     return ImportHostFile(b.state, b.folder.Folder() + "FOO.TXT", 0, exact);
                 },
                 Outcome::Done,
                 [](const TwinsBench& b) {
                     // The 3-byte host file becomes one record in a new block 4, and its last
                     // record is marked as holding 3 bytes. Block 2 is not reused, and foo.txt
                     // stays untouched in slot 1.
                     return std::vector{testing::WithLastRecordBytes(EntryOf("FOO", "TXT", 0, 0, 1, {4}), 3), b.lower};
                 },
                 std::vector<Shown>{{"question", "File Exists, Overwrite File?", "Overwrite"}}}),
    testing::NameOfRow{});

}  // namespace
}  // namespace morvane
