#include "core/disk/addressing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "support/disk_image.h"
#include "support/row_name.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::kDefaultType;
using testing::LoadImage;

std::vector<std::int16_t> Entries(const SkewTable& table, int spt) {
    return {table.begin() + 1, table.begin() + 1 + spt};
}

std::vector<std::int16_t> Identity(int spt) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(spt));
    std::iota(v.begin(), v.end(), std::int16_t{1});
    return v;
}

TEST(skewTable, LiteralTablesOnTwentySixSectors) {
    SkewTable table{};
    BuildSkewTable(table, 26, 0);
    EXPECT_EQ(Entries(table, 26), Identity(26));
    BuildSkewTable(table, 26, 1);
    EXPECT_EQ(Entries(table, 26), Identity(26));
    BuildSkewTable(table, 26, 6);
    EXPECT_EQ(Entries(table, 26), (std::vector<std::int16_t>{1, 7, 13, 19, 25, 5, 11, 17, 23, 3, 9,  15, 21,
                                                             2, 8, 14, 20, 26, 6, 12, 18, 24, 4, 10, 16, 22}));
}

TEST(skewTable, EverySkewUpToSptIsAPermutationAndClearsTheRest) {
    for (int spt : {1, 2, 8, 9, 18, 26, 72, 128, 256}) {
        for (int skew = 0; skew <= spt; ++skew) {
            SkewTable table;
            table.fill(99);  // left over from a larger disk
            BuildSkewTable(table, spt, skew);
            std::vector<std::int16_t> sorted = Entries(table, spt);
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, Identity(spt)) << "spt " << spt << " skew " << skew;
            ASSERT_TRUE(std::all_of(table.begin() + 1 + spt, table.end(), [](std::int16_t v) { return v == 0; }));
        }
    }
}

// The rule step by step: each logical sector takes the sector `skew` on from the last (wrapping past
// SPT once); a taken one passes to the next number up, without wrapping.
SkewTable TableByTheRule(int spt, int skew) {
    SkewTable table{};
    const int count = std::min(spt, 256);
    int candidate = 1;
    for (int i = 1; i <= count;) {
        if (std::find(table.begin() + 1, table.begin() + i, candidate) != table.begin() + i) {
            ++candidate;
            continue;
        }
        table[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(candidate);
        candidate += skew;
        if (candidate > spt) candidate -= spt;
        ++i;
    }
    return table;
}

// Viewing skews run to 255 on any SPT: beyond SPT the rule leaves gaps and numbers above SPT.
TEST(skewTable, AnySkewOnAnyTrackFollowsTheRule) {
    for (int spt : {1, 2, 7, 26, 72, 100, 200, 256}) {
        for (int skew = 0; skew <= 260; ++skew) {
            SkewTable table;
            table.fill(99);
            BuildSkewTable(table, spt, skew);
            table[0] = 0;  // element 0 is not the table's
            ASSERT_EQ(table, TableByTheRule(spt, skew)) << "spt " << spt << " skew " << skew;
        }
    }
    SkewTable table{};
    BuildSkewTable(table, 26, 200);
    EXPECT_EQ(Entries(table, 26), (std::vector<std::int16_t>{1,    175,  349,  523,  697,  871,  1045, 1219, 1393,
                                                             1567, 1741, 1915, 2089, 2263, 2437, 2611, 2785, 2959,
                                                             3133, 3307, 3481, 3655, 3829, 4003, 4177, 4351}));
}

TEST(skewTable, NoSectorsOrMoreSectorsThanTheTableHolds) {
    SkewTable table;
    table.fill(7);
    BuildSkewTable(table, 0, 6);
    EXPECT_TRUE(std::all_of(table.begin() + 1, table.end(), [](std::int16_t v) { return v == 0; }));

    std::array<std::int16_t, 256> copyTable{};  // the skewed copy's table ends at 255
    BuildSkewTable(copyTable, 256, 0);
    EXPECT_EQ(copyTable[255], 255);
}

TEST(Addressing, LogicalSectorToRecordThroughReservedTracksAndSkew) {
    OpenDisk disk;
    LoadImage(disk, kDefaultType, {}, 6);
    const struct { std::int64_t sn, record; } cases[] = {{0, 53}, {1, 59}, {26, 79}, {27, 85}, {51, 78 + 22}};
    for (const auto& c : cases) EXPECT_EQ(RecordOfSector(disk, c.sn), c.record) << c.sn;
}

TEST(Addressing, BlockIsItsRecordsInLogicalOrder) {
    OpenDisk disk;
    // Each record carries its own number in its first two bytes.
    Bytes image(kDefaultType.size);
    for (std::size_t r = 0; r < image.size() / 128; ++r) {
        image[r * 128] = static_cast<std::uint8_t>((r + 1) & 0xFF);
        image[r * 128 + 1] = static_cast<std::uint8_t>((r + 1) >> 8);
    }
    LoadImage(disk, kDefaultType, image, 6);
    const Bytes block = ReadBlock(disk, 5);  // BSH 3: logical sectors 40..47
    ASSERT_EQ(block.size(), 1024u);
    for (int k = 0; k < 8; ++k) {
        const int record = block[k * 128] | (block[k * 128 + 1] << 8);
        EXPECT_EQ(record, RecordOfSector(disk, 40 + k)) << k;
    }
}

struct RunSkew {
    std::string name;
    std::int16_t skew;
};

class SectorRuns : public ::testing::TestWithParam<RunSkew> {};

// Runs of sectors read and written in as few calls as the records allow give what one record at a time
// gives: with and without skew, across a track boundary, and with a skew above SPT that reaches into
// other tracks.
TEST_P(SectorRuns, AcrossTracksMatchRecordByRecord) {
    const std::int16_t skew = GetParam().skew;
    const Bytes image = testing::Pattern(static_cast<std::size_t>(kDefaultType.size), 5);
    OpenDisk runs, single;
    LoadImage(runs, kDefaultType, image, skew);
    auto& expected = LoadImage(single, kDefaultType, image, skew);
    // Logical sectors 20..59 of the data area: the end of one track, a whole one, the start of a third.
    const Bytes read = ReadSectors(runs, 20, 40);
    for (std::int64_t k = 0; k < 40; ++k) {
        const Record record = expected.ReadRecord(RecordOfSector(single, 20 + k));
        EXPECT_TRUE(std::equal(record.begin(), record.end(), read.begin() + k * 128)) << k;
    }

    const Bytes data = testing::Pattern(40 * 128, 9);
    std::vector<std::int64_t> sectors(40);
    std::iota(sectors.begin(), sectors.end(), std::int64_t{20});
    ASSERT_TRUE(WriteSectors(runs, sectors, data.data()).ok());
    for (std::int64_t k = 0; k < 40; ++k) {
        Record record;
        std::copy_n(data.begin() + k * 128, 128, record.begin());
        ASSERT_TRUE(expected.WriteRecord(RecordOfSector(single, 20 + k), record).ok());
    }
    EXPECT_EQ(static_cast<MemoryRecordFile&>(*runs.imageFile).bytes(), expected.bytes());
}

INSTANTIATE_TEST_SUITE_P(Addressing, SectorRuns,
                         ::testing::Values(RunSkew{"NoSkew", 0}, RunSkew{"Skew6", 6}, RunSkew{"Skew30AboveSpt", 30}),
                         testing::NameOfRow{});

TEST(Addressing, BlockBeyondTheEndReadsAsBlankAndDoesNotGrowTheFile) {
    OpenDisk disk;
    auto& file = LoadImage(disk, kDefaultType, Bytes(6656 + 128 * 3, 0x00));  // reserved tracks + 3 records
    const Bytes block = ReadBlock(disk, 0);
    EXPECT_TRUE(std::all_of(block.begin(), block.begin() + 384, [](std::uint8_t b) { return b == 0x00; }));
    EXPECT_TRUE(std::all_of(block.begin() + 384, block.end(), [](std::uint8_t b) { return b == 0xE5; }));
    EXPECT_EQ(file.Length(), 6656 + 384);
}

// A type whose last track is cut short (2 of its 26 records), read at skew 6: logical sector 1 of that
// track lies at record 7, beyond the end. Such a block is outside the image, and writing it writes
// nothing: the image keeps its length.
TEST(Addressing, SectorsTheSkewPlacesBeyondTheEndAreNeverWritten) {
    OpenDisk disk;
    const testing::DiskGeometry cut{132 * 128, 26, 3, 7, 0, 9, 63, 2, 16, 2};  // 5 tracks and 2 records
    auto& file = LoadImage(disk, cut, Bytes(132 * 128, 0xE5), 6);
    EXPECT_TRUE(BlockInsideImage(disk, 8, 132 * 128));   // sectors 64..71: within track 4
    EXPECT_FALSE(BlockInsideImage(disk, 9, 132 * 128));  // sectors 72..79 reach sector 1 of track 5
    const Bytes data(8 * 128, 0x41);
    const std::vector<std::int64_t> block9 = {72, 73, 74, 75, 76, 77, 78, 79};
    EXPECT_FALSE(WriteSectors(disk, block9, data.data()).ok());
    EXPECT_EQ(file.bytes(), Bytes(132 * 128, 0xE5));
    LoadImage(disk, cut, Bytes(132 * 128, 0xE5), 0);  // unskewed, the cut track's two records are its first two
    EXPECT_TRUE(BlockInsideImage(disk, 9, 132 * 128));
    const std::vector<std::int64_t> twoRecords = {78, 79};
    EXPECT_TRUE(WriteSectors(disk, twoRecords, data.data()).ok());
    EXPECT_EQ(disk.imageFile->Length(), 132 * 128);
}

TEST(Addressing, AllocationPointersAreBytesUpToDsm255AndPairsAbove) {
    std::array<std::uint8_t, 16> al{5, 1, 0, 0, 0xFF, 0x02, 7, 0, 0, 0, 0, 0, 0, 0, 0, 9};
    EXPECT_EQ(AllocationBlocks(255, al.data(), al.size()),
              (std::vector<std::int32_t>{5, 1, 0, 0, 255, 2, 7, 0, 0, 0, 0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(AllocationBlocks(256, al.data(), al.size()), (std::vector<std::int32_t>{261, 0, 767, 7, 0, 0, 0, 2304}));
    EXPECT_EQ(AllocationBlocks(300, al.data(), 2), (std::vector<std::int32_t>{261}));
}

}  // namespace
}  // namespace morvane
