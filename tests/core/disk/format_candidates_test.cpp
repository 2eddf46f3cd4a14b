#include "core/disk/format_candidates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/disk_image.h"
#include "support/row_name.h"

namespace morvane {
namespace {

using testing::entry;

// A disk of 40 tracks of 16 sectors of 128 bytes (80 KB), 1 KB blocks, 64 entries, laid out from
// `bootTracks` on with its sectors in `order`.
FormatLayout Layout(int bootTracks, std::vector<std::int32_t> order) {
    FormatLayout layout;
    layout.parameters = {16, 3, 7, 0, 79 - 2 * bootTracks, 63, 2, 16, bootTracks};
    layout.mapping = SectorMapping(128, order, std::int64_t{bootTracks} * 16, 0);
    layout.imageBytes = 40 * 16 * 128;
    return layout;
}
const std::vector<std::int32_t> kInOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const std::vector<std::int32_t> kSkewed{0, 3, 6, 9, 12, 15, 2, 5, 8, 11, 14, 1, 4, 7, 10, 13};

// The image with the entries written at the first directory records of the layout.
Bytes WithEntries(const FormatLayout& layout, const std::vector<DirEntry>& entries) {
    Bytes image(static_cast<std::size_t>(layout.imageBytes), 0xE5);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::int64_t record = layout.mapping.RecordOf(static_cast<std::int64_t>(k / 4));
        std::copy(entries[k].begin(), entries[k].end(), image.begin() + (record - 1) * 128 + (k % 4) * 32);
    }
    return image;
}

FormatCandidate Candidate(const char* name, const FormatLayout& layout, MemoryRecordFile& image) {
    return {name, "test", 0, 0, layout, ScoreDirectory(image, layout.parameters, layout.mapping)};
}

FormatLayout TwoBoot() { return Layout(2, kInOrder); }
FormatLayout OneBoot() { return Layout(1, kInOrder); }
std::vector<DirEntry> TwoFiles() { return {entry("A", "COM", 0, 0, 8, {2}), entry("B", "TXT", 0, 0, 8, {3})}; }

struct InDoubt {
    std::string name;
    FormatLayout written, inUse;
    std::vector<DirEntry> entries;
    bool skewIsOwn;
    std::optional<std::string> doubtNaming;  // none: no doubt
};

class LayoutInUse : public ::testing::TestWithParam<InDoubt> {};

TEST_P(LayoutInUse, WhenItIsInDoubt) {
    const InDoubt& c = GetParam();
    MemoryRecordFile image(WithEntries(c.written, c.entries));
    const std::vector<FormatCandidate> candidates = {Candidate("two boot tracks", TwoBoot(), image),
                                                     Candidate("one boot track", OneBoot(), image),
                                                     Candidate("skewed", Layout(2, kSkewed), image)};
    const DirectoryScore reading = ScoreDirectory(image, c.inUse.parameters, c.inUse.mapping);
    const auto doubt = DoubtAboutLayout(c.inUse, reading, candidates, c.skewIsOwn);
    ASSERT_EQ(doubt.has_value(), c.doubtNaming.has_value());
    if (doubt) {
        EXPECT_EQ(doubt->candidates.front()->name, *c.doubtNaming);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FormatCandidates, LayoutInUse,
    ::testing::Values(
        // Read with one boot track too few, the disk's directory is not where it looks: the true layout
        // reads better.
        InDoubt{"another_layout_reads_better", TwoBoot(), OneBoot(), TwoFiles(), false, "two boot tracks"},
        InDoubt{"the_disks_own_layout", TwoBoot(), TwoBoot(), TwoFiles(), false, std::nullopt},
        // Entries in the first record read alike at any order of a track: the data would go elsewhere.
        InDoubt{"tied_by_another_sector_order", TwoBoot(), TwoBoot(), TwoFiles(), true, "skewed"},
        InDoubt{"a_skew_left_to_the_viewing_skew", TwoBoot(), TwoBoot(), TwoFiles(), false, std::nullopt},
        InDoubt{"empty_directory", TwoBoot(), TwoBoot(), {}, true, std::nullopt}),
    testing::NameOfRow{});

TEST(FormatCandidates, SameLayoutComparesWhereRecordsLieNotHowTheyAreDeclared) {
    // 256-byte sectors in order place every record where 128-byte sectors in order do.
    FormatLayout wide = Layout(2, kInOrder);
    wide.mapping = SectorMapping(256, std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}, 16, 0);
    EXPECT_TRUE(SameLayout(wide, Layout(2, kInOrder)));
    EXPECT_FALSE(SameLayout(Layout(2, kSkewed), Layout(2, kInOrder)));
    EXPECT_TRUE(OnlyTrackOrderDiffers(Layout(2, kSkewed), Layout(2, kInOrder)));
    EXPECT_FALSE(OnlyTrackOrderDiffers(Layout(1, kInOrder), Layout(2, kInOrder)));
}

// The 80 KB disk of Layout as a definition, with a directory of one block: half a track.
DiskFormat Format(const char* name, int bootTracks, int skew) {
    DiskFormat f;
    f.name = name;
    f.sectorBytes = 128;
    f.sectorsPerTrack = 16;
    f.tracks = 40;
    f.bootTracks = bootTracks;
    f.skew.step = skew;
    f.blockBytes = 1024;
    f.directoryEntries = 32;
    return f;
}

TEST(FormatCandidates, EachFormatReadsTheDirectoryThroughItsOwnLayout) {
    // Formats with the same values read different bytes when their sectors lie in another order, and
    // formats of one layout read the same bytes: each reading must be its own layout's.
    const std::vector<DiskFormat> formats = {Format("plain", 2, 0), Format("twin", 2, 0), Format("skewed", 2, 3),
                                             Format("one boot track", 1, 0)};
    // 24 entries: the first 6 records, at sectors 0, 3, 6, 9, 12 and 15 of the skewed track; the
    // plain order reads sectors 0 to 7 as the directory.
    std::vector<DirEntry> files;
    for (int k = 0; k < 24; ++k) files.push_back(entry("F" + std::to_string(k), "TXT", 0, 0, 8, {1 + k}));
    MemoryRecordFile image(WithEntries(LayoutOf(formats[2]), files));

    const std::vector<FormatCandidate> candidates = FormatCandidates(image, Catalogue{}, formats);
    ASSERT_EQ(candidates.size(), formats.size());
    for (const FormatCandidate& c : candidates) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reading, ScoreDirectory(image, c.layout.parameters, c.layout.mapping));
    }
    EXPECT_EQ(candidates[2].reading.soundEntries, 24);
    EXPECT_EQ(candidates[0].reading.soundEntries, 12);
    EXPECT_EQ(candidates[1].reading, candidates[0].reading);
}

}  // namespace
}  // namespace morvane
