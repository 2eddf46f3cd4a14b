#include "core/disk/record_mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace morvane {
namespace {

std::vector<std::int64_t> RecordsOf(const RecordMapping& m, std::int64_t count) {
    std::vector<std::int64_t> records;
    for (std::int64_t sn = 0; sn < count; ++sn) records.push_back(m.RecordOf(sn));
    return records;
}

// Whole physical sectors are skewed; a sector's 128-byte records stay in order inside it.
TEST(RecordMapping, SectorsOfFourRecordsInSkewOrder) {
    const std::array<std::int32_t, 3> order{0, 2, 1};  // physical sectors from 0
    const RecordMapping m = SectorMapping(512, order, /*bootSectors=*/3, /*headerBytes=*/0);
    EXPECT_EQ(m.recordsPerTrack, 12);
    // Track 1 (records 13..24): logical sector 0 at physical 0, 1 at 2, 2 at 1.
    EXPECT_EQ(RecordsOf(m, 12), (std::vector<std::int64_t>{13, 14, 15, 16, 21, 22, 23, 24, 17, 18, 19, 20}));
    EXPECT_TRUE(m.GivesEachRecordItsOwnPlace());
    EXPECT_FALSE(m.KeepsOrder());
}

// Boot sectors that end inside a track: the data starts there, and the skew index counts from the
// start of the track, boot sectors included. A header shifts everything.
TEST(RecordMapping, BootSectorsInsideATrackAndAHeader) {
    const std::array<std::int32_t, 4> order{0, 3, 2, 1};
    const RecordMapping m = SectorMapping(256, order, /*bootSectors=*/1, /*headerBytes=*/256);
    EXPECT_EQ(RecordsOf(m, 8), (std::vector<std::int64_t>{2 + 7, 2 + 8, 2 + 5, 2 + 6, 2 + 3, 2 + 4, 2 + 9, 2 + 10}));
}

// A catalogue type: 128-byte sectors after the reserved tracks, through the table of its skew.
TEST(RecordMapping, TrackOfWholeRecordsAfterReservedTracks) {
    const std::array<std::int16_t, 5> table{0, 1, 3, 2, 4};
    const RecordMapping m = TrackMapping(4, 2, table);
    EXPECT_EQ(RecordsOf(m, 6), (std::vector<std::int64_t>{9, 11, 10, 12, 13, 15}));
    const std::array<std::int16_t, 5> twice{0, 1, 1, 2, 3};
    EXPECT_FALSE(TrackMapping(4, 0, twice).GivesEachRecordItsOwnPlace());
}

// Two sides of three cylinders, one record a track: where each track of the format's sequence lies in
// an image that holds the tracks cylinder by cylinder (C0H0, C0H1, C1H0, ...).
struct SidesCase {
    const char* name;
    SidesLayout layout;
    std::vector<std::int64_t> records;
};

class SidesOfTheDisk : public ::testing::TestWithParam<SidesCase> {};

TEST_P(SidesOfTheDisk, PlaceEachTrackWhereTheImageHoldsIt) {
    const std::array<std::int32_t, 1> order{0};
    RecordMapping m = SectorMapping(128, order, /*bootSectors=*/0, /*headerBytes=*/0);
    m.sidesLayout = GetParam().layout;
    EXPECT_EQ(RecordsOf(m, 6), GetParam().records);
    EXPECT_EQ(m.KeepsOrder(), GetParam().layout.sides == SidesOrder::Alternate);
}

INSTANTIATE_TEST_SUITE_P(
    RecordMapping, SidesOfTheDisk,
    ::testing::Values(SidesCase{"sideAfterSide", {}, {1, 2, 3, 4, 5, 6}},
                      // Side 1 comes back in from the last cylinder: the last track is cylinder 0's side 1.
                      SidesCase{"outAndBack", {SidesOrder::OutAndBack, 3}, {1, 3, 5, 6, 4, 2}},
                      SidesCase{"outOut", {SidesOrder::OutOut, 3}, {1, 3, 5, 2, 4, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
