// Tracks as they were recorded: an ImageDisk file read at every mode its tracks may carry (8"
// single density is mode 0, 500 kbps FM), sectors no mode reads named with their tracks, and a write
// that keeps every untouched track record byte for byte and each track's mode.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/containers/container_image.h"
#include "core/containers/track_records.h"
#include "core/disk/listing_rows.h"
#include "core/platform/disk_container.h"
#include "core/platform/host_files.h"
#include "core/text/check_text.h"
#include "support/container_fixtures.h"
#include "support/row_name.h"
#include "support/temp_folder.h"
#include "support/transfer_bench.h"

namespace morvane {
namespace {

using testing::ContainerFixtureFolder;
using testing::ReadFixture;

Bytes AllOf(RecordFile& disk) { return disk.ReadRecords(1, disk.Length() / kRecordBytes); }

// The ImageDisk file with every track's mode byte set to `mode`.
Bytes WithModes(Bytes imd, int mode) {
    for (const TrackRecord& track : ImageDiskTrackRecords(imd)) imd[track.offset] = static_cast<std::uint8_t>(mode);
    return imd;
}

struct ModeRow {
    std::string name;
    std::string fixture;
    int mode;
};
void PrintTo(const ModeRow& row, std::ostream* out) { *out << row.name; }

class ImageDiskModes : public ::testing::TestWithParam<ModeRow> {};

// Whatever rate and FM or MFM the tracks were recorded at, the disk reads whole as the plain image.
TEST_P(ImageDiskModes, ReadAsThePlainImage) {
    const std::string folder = ContainerFixtureFolder();
    if (folder.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    const ModeRow& row = GetParam();
    const std::string raw = row.fixture.substr(0, row.fixture.find('.')) + ".raw";
    auto disk = DiskInContainer(
        row.fixture, std::make_unique<MemoryRecordFile>(WithModes(ReadFixture(folder + row.fixture), row.mode)));
    ASSERT_TRUE(disk.ok()) << disk.error();
    EXPECT_EQ(AllOf(**disk), ReadFixture(folder + raw));
    EXPECT_EQ((*disk)->UnreadableNote(), std::nullopt);
}

std::vector<ModeRow> ModeRows() {
    std::vector<ModeRow> rows;
    for (const char* fixture : {"ibm3740.imd", "cpcdata.imd"})
        for (int mode = 0; mode <= 5; ++mode)
            rows.push_back({std::string(fixture).substr(0, 7) + "_mode" + std::to_string(mode), fixture, mode});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ImageDiskModes, ::testing::ValuesIn(ModeRows()),
                         [](const auto& info) { return info.param.name; });

// Sectors the container holds but nothing reads are counted and their tracks named, in the caption
// too; sectors it lacks stay "missing or bad".
TEST(UnreadableSectors, AreNamedWithTheirTracks) {
    struct Case {
        std::vector<bool> read;
        std::vector<bool> held;
        std::string note;
    };
    const std::vector<Case> cases{
        {{false, false, false, false, false, false, false, false}, {}, "; 8 sectors cannot be read, on tracks 0-3"},
        {{true, true, false, true, true, true, true, true}, {}, "; 1 sector cannot be read, on track 1"},
        {{false, true, true, true, false, false, true, false}, {}, "; 4 sectors cannot be read, on tracks 0, 2-3"},
        {{true, true, false, false, false, true, true, true},
         {true, true, false, false, true, true, true, true},
         "; 1 sector cannot be read, on track 2; 2 sectors are missing or bad"},
        {{true, true, true, true, true, true, true, true}, {}, ""},
    };
    for (const Case& c : cases) {
        ContainerGeometry geometry;
        geometry.cylinders = 4;
        geometry.heads = 1;
        geometry.sectorsPerTrack = 2;
        geometry.sectorBytes = 128;
        geometry.firstSector.assign(4, 1);
        geometry.held = c.held.empty() ? std::vector<bool>(8, true) : c.held;
        const ContainerImageFile file(ContainerKind::Teledisk, Bytes(1024, 0xE5), geometry, c.read, 256);
        EXPECT_EQ(ContainerCaptionNote(file), " (read-only: " + file.ReadOnlyReason() + c.note + ")");
    }
}

// The 8" Extended DSK fixture with the data-rate byte of tracks first..last set to one no rate is.
Bytes WithTracksNoRateReads(Bytes edsk, int first, int last) {
    for (int track = first; track <= last; ++track) edsk[0x100 + static_cast<std::size_t>(track) * 3584 + 0x12] = 4;
    return edsk;
}

// A directory on sectors that cannot be read is listed as one row saying so, never as an empty disk;
// unreadable sectors elsewhere leave the listing whole. The check names them, never "No problems found".
TEST(UnreadableSectors, AreNeverListedAsAnEmptyDisk) {
    const std::string folder = ContainerFixtureFolder();
    if (folder.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    const Bytes edsk = ReadFixture(folder + "ibm3740.edsk");
    auto open = [](testing::Bench& b, Bytes file) {
        testing::LoadImage(b.state.disk, testing::kDefaultType, Bytes(), 6);
        auto disk = DiskInContainer("x.edsk", std::make_unique<MemoryRecordFile>(std::move(file)));
        EXPECT_TRUE(disk.ok()) << disk.error();
        b.state.disk.imageFile = std::move(*disk);
        return ImageListRows(b.state.disk, ListDirectory(b.state.disk, b.files), ",");
    };
    testing::Bench all(testing::kDefaultType);
    const std::vector<ImageRow> none = open(all, WithTracksNoRateReads(edsk, 0, 76));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].text,
              "2002 sectors cannot be read, on tracks 0-76, the directory's among them: nothing can be listed");
    EXPECT_EQ(CheckReportLines({}, all.state.disk.imageFile->UnreadableNote()),
              (std::vector<std::string>{"2002 sectors cannot be read, on tracks 0-76"}));

    testing::Bench some(testing::kDefaultType);
    std::vector<std::string> names;
    for (const ImageRow& row : open(some, WithTracksNoRateReads(edsk, 10, 12))) names.push_back(row.fileName);
    EXPECT_EQ(names, (std::vector<std::string>{"A.BIN", "B.TXT", "C.COM"}));
    EXPECT_EQ(UnreadableDirectoryText(some.state.disk), std::nullopt);
}

struct WriteRow {
    std::string name;
    std::string fixture;
    std::vector<int> modes;  // the track modes in turn, track after track
    std::int64_t record;     // the record written (from 1)
    int trackWritten;        // the track (cylinder, one head) holding it
};
void PrintTo(const WriteRow& row, std::ostream* out) { *out << row.name; }

class ImageDiskWrite : public ::testing::TestWithParam<WriteRow> {};

// libdsk picks each track's mode anew when it writes: every track keeps its own, the tracks not
// written are the very records they were, and the written track keeps its header.
TEST_P(ImageDiskWrite, KeepsEveryTrackAsRecorded) {
    const std::string folder = ContainerFixtureFolder();
    if (folder.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    const WriteRow& row = GetParam();
    Bytes original = ReadFixture(folder + row.fixture);
    const std::vector<TrackRecord> tracks = ImageDiskTrackRecords(original);
    for (std::size_t k = 0; k < tracks.size(); ++k)
        original[tracks[k].offset] = static_cast<std::uint8_t>(row.modes[k % row.modes.size()]);
    testing::TempFolder host;
    LocalHostFiles files;
    const std::string path = host.Write("x.imd", original);
    auto disk = DiskInContainer(path, std::move(*files.OpenRecords(path)), &files);
    ASSERT_TRUE(disk.ok()) << disk.error();
    Record record;
    record.fill(0x42);
    ASSERT_TRUE((*disk)->WriteRecord(row.record, record).ok());

    const Bytes now = host.Read("x.imd");
    ASSERT_NE(now, original);
    const std::vector<TrackRecord> after = ImageDiskTrackRecords(now);
    ASSERT_EQ(after.size(), tracks.size());
    auto bytes = [](const Bytes& file, std::size_t from, std::size_t count) {
        return Bytes(file.begin() + static_cast<std::ptrdiff_t>(from),
                     file.begin() + static_cast<std::ptrdiff_t>(from + count));
    };
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        const bool written = tracks[k].cylinder == row.trackWritten;
        const std::size_t compared = written ? tracks[k].headerLength : tracks[k].length;
        EXPECT_EQ(bytes(now, after[k].offset, written ? after[k].headerLength : after[k].length),
                  bytes(original, tracks[k].offset, compared))
            << "track " << k;
    }
    EXPECT_EQ((*DiskInContainer(path, std::make_unique<MemoryRecordFile>(now)))->ReadRecord(row.record), record);
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageDiskWrite,
                         ::testing::Values(WriteRow{"ibm3740_mode0", "ibm3740.imd", {0}, 60, 2},
                                           WriteRow{"ibm3740_mode2", "ibm3740.imd", {2}, 60, 2},
                                           WriteRow{"ibm3740_modes_0_and_1", "ibm3740.imd", {0, 1}, 60, 2},
                                           WriteRow{"cpcdata_mode4", "cpcdata.imd", {4}, 60, 1},
                                           WriteRow{"cpcdata_mode2", "cpcdata.imd", {2}, 100, 2}),
                         [](const auto& info) { return info.param.name; });

struct ChangeRow {
    std::string name;
    std::string fixture;
    int cylinder;      // the track changed behind the write's back
    std::size_t byte;  // the byte of its record changed
};
void PrintTo(const ChangeRow& row, std::ostream* out) { *out << row.name; }

class TrackChangedByTheWriter : public ::testing::TestWithParam<ChangeRow> {};

// A writer that changes a track's recording beyond the sectors written (an untouched track's mode,
// gap or data, a written track's header) is caught by the check after writing: the file is left as
// it was.
TEST_P(TrackChangedByTheWriter, RefusesTheWrite) {
    const std::string folder = ContainerFixtureFolder();
    if (folder.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    const ChangeRow& row = GetParam();
    const Bytes original = ReadFixture(folder + row.fixture);
    testing::TempFolder host;
    LocalHostFiles files;
    const std::string path = host.Write("x", original);
    auto disk = DiskInContainer(path, std::move(*files.OpenRecords(path)), &files);
    ASSERT_TRUE(disk.ok()) << disk.error();
    auto& container = dynamic_cast<ContainerImageFile&>(**disk);
    container.WriteThrough([&row](ContainerKind k, std::span<const std::uint8_t> file, const ContainerGeometry& g,
                                  std::span<const std::uint8_t> d, std::span<const std::int64_t> records) {
        Result<Bytes> copy = WriteContainerSectors(k, file, g, d, records);
        if (!copy) return copy;
        const std::vector<TrackRecord> tracks =
            k == ContainerKind::ImageDisk ? ImageDiskTrackRecords(*copy) : CpcDskTrackRecords(k, *copy);
        (*copy)[FindTrackRecord(tracks, row.cylinder, 0)->offset + row.byte] ^= 0x01;
        return copy;
    });
    Record record;
    record.fill(0x42);
    // Record 60 lies on cylinder 2.
    const Status written = (*disk)->WriteRecord(60, record);
    EXPECT_FALSE(written.ok());
    EXPECT_NE(written.error().find("does not read back as written"), std::string::npos) << written.error();
    EXPECT_EQ(host.Read("x"), original);
}

INSTANTIATE_TEST_SUITE_P(Changes, TrackChangedByTheWriter,
                         ::testing::Values(ChangeRow{"imd_mode_of_an_untouched_track", "ibm3740.imd", 40, 0},
                                           ChangeRow{"imd_mode_of_the_written_track", "ibm3740.imd", 2, 0},
                                           ChangeRow{"edsk_gap_of_an_untouched_track", "ibm3740.edsk", 40, 0x16},
                                           ChangeRow{"edsk_filler_of_the_written_track", "ibm3740.edsk", 2, 0x17},
                                           ChangeRow{"edsk_last_byte_of_an_untouched_track", "ibm3740.edsk", 76, 3583}),
                         [](const auto& info) { return info.param.name; });

struct NewRow {
    std::string name;
    int cylinders, sectors, bytes;
    int mode;
};
void PrintTo(const NewRow& row, std::ostream* out) { *out << row.name; }

class NewImageDisk : public ::testing::TestWithParam<NewRow> {};

// A new ImageDisk file records its tracks as the disk was recorded: 128-byte sectors in FM, an 8" disk
// at 500 kbps; and it reads back as the disk it was made from.
TEST_P(NewImageDisk, RecordsEveryTrackAtTheDisksMode) {
    const NewRow& row = GetParam();
    ContainerGeometry geometry;
    geometry.cylinders = row.cylinders;
    geometry.heads = 1;
    geometry.sectorsPerTrack = row.sectors;
    geometry.sectorBytes = row.bytes;
    geometry.firstSector.assign(static_cast<std::size_t>(row.cylinders), 1);
    geometry.held.assign(static_cast<std::size_t>(geometry.Sectors()), true);
    Bytes disk(static_cast<std::size_t>(geometry.DiskBytes()));
    for (std::size_t k = 0; k < disk.size(); ++k) disk[k] = static_cast<std::uint8_t>(k * 7 / 3);
    const Result<Bytes> made = NewContainer(ContainerKind::ImageDisk, geometry, disk);
    ASSERT_TRUE(made.ok()) << made.error();
    const std::vector<TrackRecord> tracks = ImageDiskTrackRecords(*made);
    ASSERT_EQ(tracks.size(), static_cast<std::size_t>(row.cylinders));
    for (const TrackRecord& track : tracks) EXPECT_EQ((*made)[track.offset], row.mode) << track.cylinder;
    const Result<Bytes> back = WholeDiskInContainer(ContainerKind::ImageDisk, *made);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, disk);
}

INSTANTIATE_TEST_SUITE_P(Geometries, NewImageDisk,
                         ::testing::Values(NewRow{"ibm3740", 77, 26, 128, 0},
                                           NewRow{"eight_inch_double", 77, 26, 256, 3},
                                           NewRow{"five_inch_single", 40, 18, 128, 2},
                                           NewRow{"five_inch_double", 40, 9, 512, 5},
                                           NewRow{"high_density", 80, 18, 512, 3}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace morvane
