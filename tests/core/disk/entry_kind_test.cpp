#include "core/disk/entry_kind.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/disk/listing_rows.h"
#include "core/transfer/import.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"
#include "ui/window/drag.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;
using testing::Pattern;

// A disk whose entry 0 holds blocks 2 and 3 under a user byte, read as a catalogue type or a format.
struct UserByteRow {
    std::string name;
    std::optional<OsFlavour> os;  // none: a catalogue type
    std::uint8_t userByte;
    bool listed;  // a file of the listing, in the user area its byte says
};

class UserByteOnADisk : public ::testing::TestWithParam<UserByteRow> {};

// Listed or not, an entry in use keeps its blocks: the free space leaves them out and an import
// never takes them (the import's file lands in blocks 4 and 5, the entry stays as it was).
TEST_P(UserByteOnADisk, ListedAsItsFormatReadsItAndItsBlocksNeverWrittenOver) {
    const UserByteRow& row = GetParam();
    Bench b(kDefaultType);
    if (row.os) {
        b.state.disk.format = DiskFormat{};
        b.state.disk.format->os.Add(*row.os);
    }
    const DirEntry held = EntryOf("HELD", "TXT", row.userByte, 0, 16, {2, 3});
    b.Put(0, {held});
    std::vector<std::string> rows;
    if (row.listed)
        rows.push_back("HELD.TXT       16    (    2,048)  #" + std::to_string(row.userByte) +
                       (row.userByte < 10 ? "  ---" : " ---"));
    EXPECT_EQ(b.RowTexts(), rows.empty() ? std::vector<std::string>{"<No Files>"} : rows);
    EXPECT_EQ(ListDirectory(b.state.disk, b.state.files).blockMap.substr(0, 5), "DD**.");
    b.folder.Write("NEW.TXT", Pattern(2048));
    ASSERT_TRUE(ImportHostFile(b.state, "NEW.TXT").done());
    EXPECT_EQ(b.Entry(0), held);
    EXPECT_EQ(b.Entry(1), EntryOf("NEW", "TXT", 0, 0, 16, {4, 5}));
}

INSTANTIATE_TEST_SUITE_P(EntryKind, UserByteOnADisk,
                         ::testing::Values(UserByteRow{"user_3_of_a_catalogue_type", std::nullopt, 3, true},
                                           UserByteRow{"user_20_of_a_catalogue_type", std::nullopt, 20, false},
                                           UserByteRow{"user_20_of_cpm22", OsFlavour::Cpm22, 20, true},
                                           UserByteRow{"user_31_of_cpm22", OsFlavour::Cpm22, 31, true},
                                           UserByteRow{"user_20_of_p2dos", OsFlavour::P2dos, 20, true},
                                           UserByteRow{"user_20_of_zsys", OsFlavour::Zsys, 20, true},
                                           UserByteRow{"password_of_cpm3", OsFlavour::Cpm3, 20, false},
                                           UserByteRow{"user_20_of_isx", OsFlavour::Isx, 20, false},
                                           UserByteRow{"byte_0x40_of_cpm22", OsFlavour::Cpm22, 0x40, false}),
                         testing::NameOfRow{});

TEST(EntryKind, LabelAndStampsHoldNoBlocks) {
    Bench b(kDefaultType);
    b.Put(0, {EntryOf("LABEL", "", 0x20, 0, 0, {2, 3})});
    b.Put(3, {EntryOf("", "", 0x21, 0, 0, {4, 5})});
    b.folder.Write("NEW.TXT", Pattern(1024));
    ASSERT_TRUE(ImportHostFile(b.state, "NEW.TXT").done());
    EXPECT_EQ(b.Entry(1), EntryOf("NEW", "TXT", 0, 0, 8, {2}));
}

TEST(EntryKind, UserAreaBeyondTheDiskIsRefused) {
    Bench b(kDefaultType);
    b.state.importAttributes = 20;
    b.folder.Write("NEW.TXT", "x");
    const auto before = b.Snapshot();
    EXPECT_EQ(ImportHostFile(b.state, "NEW.TXT").kind, Outcome::Refused);
    EXPECT_EQ(b.Snapshot(), before);
    EXPECT_EQ(b.prompt.shown,
              (std::vector<testing::Shown>{
                  {"message", "This disk's user areas are 0-15: there is no user area 20", "User Area"}}));
}

}  // namespace
}  // namespace morvane
