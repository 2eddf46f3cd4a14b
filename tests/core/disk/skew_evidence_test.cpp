#include "core/disk/skew_evidence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "core/disk/addressing.h"
#include "core/disk/directory_hint.h"
#include "support/filled_image.h"
#include "support/row_name.h"

namespace morvane {
namespace {

using testing::entry;

struct WrittenAt {
    std::string name;
    int files;     // one-block files in blocks 5, 6, ...
    int storedAt;  // the skew the image is stored at
    int readAt;    // the skew in use
    bool dataInFreeRecords;
    bool inDoubt;
};

class SkewEvidence : public ::testing::TestWithParam<WrittenAt> {};

// Images of the 8" type whose files lie past the directory's track, written at skew 0 and some stored at
// skew 6 since: with at most four files every entry sits in the directory's first record, and the rest
// of the directory's track is blank, so the directory reads alike at every skew; only the data area
// tells the skews apart.
TEST_P(SkewEvidence, TheDataAreaTellsTheSkewTheFilesWereWrittenAt) {
    const WrittenAt& c = GetParam();
    testing::Bench b(testing::kDefaultType);
    for (int k = 0; k < c.files; ++k) {
        b.Put(k, {entry("FILE" + std::to_string(k), "TXT", 0, 0, 8, {5 + k})});
        b.Fill(5 + k, testing::Pattern(1024, static_cast<unsigned>(k + 1)));
    }
    // A free record of the files' track, as a deleted file leaves it.
    if (c.dataInFreeRecords) b.Fill(9, testing::Pattern(1024, 9));
    Bytes image = b.Image().bytes();
    if (c.storedAt != 0) image = testing::StoredAtSkew(image, 26, c.storedAt);
    ASSERT_FALSE(image.empty());
    MemoryRecordFile stored(image);
    const std::vector<std::int32_t> skews =
        SkewsInDoubt(stored, OpenDiskParameters(b.state.disk), c.readAt, UserAreas{});
    EXPECT_EQ(!skews.empty(), c.inDoubt);
    if (c.inDoubt) {
        EXPECT_NE(std::find(skews.begin(), skews.end(), c.storedAt), skews.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Images, SkewEvidence,
                         ::testing::Values(WrittenAt{"WrittenAndReadAt0", 2, 0, 0, false, false},
                                           WrittenAt{"WrittenAt6ReadAt0", 2, 6, 0, false, true},
                                           WrittenAt{"WrittenAndReadAt6", 2, 6, 6, false, false},
                                           WrittenAt{"Blank", 0, 0, 0, false, false},
                                           // No other skew reads entries past the first record.
                                           WrittenAt{"EntriesPastTheFirstRecord", 6, 0, 0, false, false},
                                           // Nothing tells, the skew in use stays.
                                           WrittenAt{"DataInFreeRecordsAtEverySkew", 2, 6, 0, true, false}),
                         testing::NameOfRow{});

struct OverData {
    std::string name;
    std::uint8_t fill;  // every byte after the directory
    bool dataInBlock9;
    bool deletedEntry;  // a deleted file's entry at slot 0
    int fileUser;       // the user byte of a file's entry at slot 1; -1 for none
    bool emptyOverData;
    UserAreas users{};  // the catalogue type's 0-15 unless a format's are given
};

class EmptyDirectory : public ::testing::TestWithParam<OverData> {};

// An empty directory over a data area that holds data: the files may be another layout's.
TEST_P(EmptyDirectory, OverDataSaysNothingAboutTheLayout) {
    const OverData& c = GetParam();
    testing::Bench b(testing::kDefaultType);
    Bytes image = b.Image().bytes();
    const std::size_t dataStart = (2 * 26 + 16) * 128;  // after the reserved tracks and two directory blocks
    std::fill(image.begin() + static_cast<std::ptrdiff_t>(dataStart), image.end(), c.fill);
    b.state.disk.imageFile = std::make_unique<MemoryRecordFile>(image);
    if (c.dataInBlock9) b.Fill(9, testing::Pattern(1024, 9));
    if (c.deletedEntry) {
        DirEntry gone = entry("GONE", "TXT", 0, 0, 8, {9});
        gone[0] = 0xE5;
        b.Put(0, {gone});
    }
    if (c.fileUser >= 0) b.Put(1, {entry("HERE", "TXT", c.fileUser, 0, 8, {9})});
    EXPECT_EQ(EmptyDirectoryOverData(b.Image(), OpenDiskParameters(b.state.disk), b.state.disk.mapping, c.users),
              c.emptyOverData);
}

INSTANTIATE_TEST_SUITE_P(SkewEvidence, EmptyDirectory,
                         ::testing::Values(OverData{"Blank", 0xE5, false, false, -1, false},
                                           OverData{"FormattedWithZeros", 0x00, false, false, -1, false},
                                           OverData{"DataUnderAnEmptyDirectory", 0xE5, true, false, -1, true},
                                           OverData{"DataUnderADeletedFilesEntry", 0xE5, true, true, -1, false},
                                           OverData{"DataUnderAFilesEntry", 0xE5, true, false, 0, false},
                                           // A file in user area 20 where the disk's areas are 0-31.
                                           OverData{"DataUnderAUser20FileOfAFormat", 0xE5, true, false, 20, false,
                                                    UserAreas{31, false}},
                                           // Where they are 0-15 the entry is no file.
                                           OverData{"DataUnderAUser20EntryOfAType", 0xE5, true, false, 20, true}),
                         testing::NameOfRow{});

// Only the data area's own records count, wherever a skew puts them: the directory's records share its
// first track, the last track is partly the data area's, and the reserved tracks and the records past the
// last block may hold anything.
class EmptyDirectoryPlaces : public ::testing::TestWithParam<std::tuple<const char*, int, bool>> {};

TEST_P(EmptyDirectoryPlaces, OnlyTheDataAreasRecordsCount) {
    const auto [what, skew, overData] = GetParam();
    const DiskParameters p{26, 3, 7, 0, 242, 63, 2, 16, 2};  // 8": 2 reserved tracks, 1,944 data records
    const RecordMapping mapping = MappingAtSkew(p.SPT, p.OFF, skew);
    Bytes image(77 * 26 * kRecordBytes, 0xE5);
    const auto poke = [&](std::int64_t record) {
        image[static_cast<std::size_t>(record - 1) * kRecordBytes + 5] = 0x00;
    };
    const std::string place = what;
    if (place == "label_in_the_directory") {
        const std::size_t at = static_cast<std::size_t>(mapping.RecordOf(0) - 1) * kRecordBytes;
        image[at] = 0x20;  // a label entry: no file, bytes other than the fill
        std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(at) + 1, 11, std::uint8_t{'L'});
    }
    if (place == "first_data_record") poke(mapping.RecordOf(16));
    if (place == "last_data_record") poke(mapping.RecordOf(243 * 8 - 1));
    if (place == "past_the_last_block") poke(mapping.RecordOf(243 * 8));
    if (place == "reserved_track") poke(3);
    MemoryRecordFile file(image);
    EXPECT_EQ(EmptyDirectoryOverData(file, p, mapping, UserAreas{}), overData);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyDirectoryPlaces,
    ::testing::Values(std::make_tuple("blank", 6, false), std::make_tuple("label_in_the_directory", 6, false),
                      std::make_tuple("first_data_record", 6, true), std::make_tuple("last_data_record", 6, true),
                      std::make_tuple("last_data_record", 0, true), std::make_tuple("past_the_last_block", 6, false),
                      std::make_tuple("reserved_track", 0, false)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + "_at_skew_" + std::to_string(std::get<1>(info.param));
    });

}  // namespace
}  // namespace morvane
