#include "core/disk/decoded_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::Bench;
using testing::EntryOf;
using testing::kDefaultType;

// One directory holding every kind of entry, read under CP/M 3's rules: what each operation is given.
TEST(DecodedDirectory, EveryEntryIsWhatItIsOnce) {
    Bench b(kDefaultType);
    b.state.disk.format = DiskFormat{};
    b.state.disk.format->os.Add(OsFlavour::Cpm3);
    DirEntry flagged = EntryOf("BIG", "DAT", 0, 0, 128, {6, 7});
    flagged[1] |= 0x80;  // f1': an attribute, not the name
    b.Put(0, {EntryOf("BIG", "DAT", 0, 1, 40, {8}),  // its second extent comes first
              EntryOf("LABEL", "", 0x20, 0, 0, {}),
              flagged,
              EntryOf("big", "dat", 0, 0, 1, {9}),   // a twin: another file
              EntryOf("BIG", "DAT", 16, 0, 0, {10}),  // the password of BIG.DAT
              EntryOf("ODD", "", 0x40, 0, 0, {10, 11}),
              EntryOf("BIG", "DAT", 5, 0, 1, {12})});
    const DecodedDirectory d = DecodeDirectory(Directory::Read(b.state.disk), RulesOf(b.state.disk));

    ASSERT_EQ(d.files.size(), 3u);
    const ListedFile* big = d.FileNamed("BIG.DAT", 0);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->entries, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(big->extents, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(big->alloc[0], 6);  // the extents' pointers in extent order
    EXPECT_EQ(big->records, 168);
    EXPECT_EQ(d.FileNamed("big.dat", 0)->entries, std::vector<std::int32_t>{3});
    EXPECT_EQ(d.FileNamed("BIG.DAT", 5)->entries, std::vector<std::int32_t>{6});
    EXPECT_EQ(d.NamesAlike("Big.Dat", 0), (std::vector<std::string>{"BIG.DAT", "big.dat"}));
    EXPECT_EQ(d.passwordEntries, std::vector<std::int32_t>{4});
    EXPECT_EQ(d.otherEntries, std::vector<std::int32_t>{5});
    EXPECT_EQ(d.heldBlocks, (std::vector<std::int32_t>{10, 11}));
    ASSERT_TRUE(d.label.has_value());
    EXPECT_EQ(d.label->name, "LABEL");
    EXPECT_EQ(d.freeEntries.front(), 7);
    EXPECT_EQ(d.freeEntries.size(), 64u - 7u);

    // Held blocks are in use once, however many entries name them; every file's block counts.
    const BlockUse use = BlockUseOf(d, RulesOf(b.state.disk));
    EXPECT_EQ(use.map.substr(0, 14), "DD....*******.");
    EXPECT_EQ(use.usedBlocks, 7);
}

}  // namespace
}  // namespace morvane
