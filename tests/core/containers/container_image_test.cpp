#include "core/containers/container_image.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/catalogue/catalogue.h"
#include "core/containers/container_geometry.h"
#include "core/disk/format_candidates.h"
#include "support/container_fixtures.h"
#include "support/row_name.h"
#include "support/temp_folder.h"

namespace morvane {
namespace {

using testing::ContainerFixtureFolder;
using testing::ReadFixture;
using testing::RowName;

// The disk in a container file, as opening reads it.
Result<std::unique_ptr<RecordFile>> DiskOf(const std::string& name, Bytes file) {
    return DiskInContainer(name, std::make_unique<MemoryRecordFile>(std::move(file)));
}

Bytes AllOf(RecordFile& disk) {
    Bytes bytes = disk.ReadRecords(1, (disk.Length() + kRecordBytes - 1) / kRecordBytes);
    bytes.resize(static_cast<std::size_t>(disk.Length()));
    return bytes;
}

class ContainerDisk : public ::testing::TestWithParam<std::string> {};

// Every kind gives the very bytes of the plain image it was made from, read-only.
TEST_P(ContainerDisk, ReadsAsThePlainImageItWasMadeFrom) {
    const std::string folder = ContainerFixtureFolder();
    if (folder.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    const std::string file = GetParam();
    const std::string raw = file.substr(0, file.find('.')) + ".raw";
    auto disk = DiskOf(file, ReadFixture(folder + file));
    ASSERT_TRUE(disk.ok()) << disk.error();
    EXPECT_TRUE((*disk)->ReadOnly());
    EXPECT_EQ(AllOf(**disk), ReadFixture(folder + raw));
    EXPECT_FALSE((*disk)->MissingSectorOf(1));
    EXPECT_FALSE((*disk)->WriteRecord(1, Record{}).ok());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ContainerDisk,
                         ::testing::Values("ibm3740.dsk", "ibm3740.edsk", "ibm3740.imd", "ibm3740.tele",
                                           "ibm3740.copyqm", "ibm3740.cfi", "ibm3740.ldbs", "ibm3740.ydsk",
                                           "cpcdata.edsk", "cpcdata.imd", "cpcdata.ldbs"),
                         [](const auto& info) { return RowName(info.param); });

// Each sector record's type byte of an ImageDisk file, changed by `change`.
void ChangeImdSectorTypes(Bytes& imd, const std::function<std::uint8_t(std::uint8_t)>& change) {
    std::size_t at = 0;
    while (imd[at] != 0x1A) ++at;
    for (++at; at < imd.size();) {
        const int head = imd[at + 2], count = imd[at + 3], sizeCode = imd[at + 4];
        at += 5 + static_cast<std::size_t>(count) * (1 + ((head & 0x80) ? 1 : 0) + ((head & 0x40) ? 1 : 0));
        for (int s = 0; s < count; ++s) {
            const std::uint8_t type = imd[at];
            imd[at] = change(type);
            at += 1 + (type == 0 ? 0 : type % 2 == 1 ? std::size_t{128} << sizeCode : 1);
        }
    }
}

// A deleted-data mark is no damage: a disk whose every sector carries one reads whole, as the
// plain image it was made from.
class DeletedData : public ::testing::TestWithParam<std::string> {};

TEST_P(DeletedData, IsReadAsData) {
    const std::string folder = ContainerFixtureFolder();
    if (folder.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    const std::string file = GetParam();
    Bytes bytes = ReadFixture(folder + file);
    if (file.ends_with(".imd")) {
        ChangeImdSectorTypes(bytes, [](std::uint8_t type) { return static_cast<std::uint8_t>(type + 2); });
    } else {  // ST2 0x40 on every sector of every 3,584-byte track (26 of 128 bytes)
        for (std::size_t track = 256; track < bytes.size(); track += 3584)
            for (std::size_t s = 0; s < 26; ++s) bytes[track + 0x18 + 8 * s + 5] = 0x40;
    }
    auto disk = DiskOf(file, bytes);
    ASSERT_TRUE(disk.ok()) << disk.error();
    EXPECT_EQ(dynamic_cast<const ContainerImageFile&>(**disk).MissingSectors(), 0);
    EXPECT_EQ(AllOf(**disk), ReadFixture(folder + file.substr(0, file.find('.')) + ".raw"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DeletedData, ::testing::Values("ibm3740.imd", "ibm3740.edsk"),
                         [](const auto& info) { return RowName(info.param); });

TEST(ContainerDisk, APlainImageIsLeftAsItIs) {
    auto disk = DiskOf("disk.img", Bytes(256256, 0xE5));
    ASSERT_TRUE(disk.ok());
    EXPECT_EQ(dynamic_cast<ContainerImageFile*>(disk->get()), nullptr);
    EXPECT_EQ((*disk)->Length(), 256256);
}

TEST(ContainerDisk, ADamagedContainerIsRefusedNamingTheFile) {
    const std::string folder = ContainerFixtureFolder();
    if (folder.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    Bytes imd = ReadFixture(folder + "ibm3740.imd");
    imd.resize(imd.size() - 1);
    const auto disk = DiskOf("/d/x.imd", imd);
    ASSERT_FALSE(disk.ok());
    EXPECT_EQ(disk.error().rfind("File '/d/x.imd' cannot be opened: not a sound ImageDisk file: ", 0), 0u)
        << disk.error();
}

// Cylinder 4 of the 8" disk recorded with a data error in every sector: its bytes are read, doubtful;
// for a write its records are missing, named by their sector; the tracks around it read.
TEST(ContainerDisk, SectorsRecordedBadAreMissingByName) {
    const std::string folder = ContainerFixtureFolder();
    if (folder.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    Bytes edsk = ReadFixture(folder + "ibm3740.edsk");
    const std::size_t track4 = 256 + 4 * 3584;
    for (std::size_t s = 0; s < 26; ++s) edsk[track4 + 0x18 + 8 * s + 4] = 0x20;  // ST1: data error
    auto disk = DiskOf("x.edsk", edsk);
    ASSERT_TRUE(disk.ok()) << disk.error();
    const std::int64_t firstOfTrack4 = 4 * 26 + 1;
    EXPECT_FALSE((*disk)->MissingSectorOf(firstOfTrack4 - 1));
    EXPECT_EQ((*disk)->MissingSectorOf(firstOfTrack4), "sector 1 of cylinder 4, head 0");
    EXPECT_EQ((*disk)->MissingSectorOf(firstOfTrack4 + 25), "sector 26 of cylinder 4, head 0");
    EXPECT_FALSE((*disk)->MissingSectorOf(firstOfTrack4 + 26));
    EXPECT_EQ((*disk)->SectorDataOf(firstOfTrack4 - 1), SectorData::Sound);
    EXPECT_EQ((*disk)->SectorDataOf(firstOfTrack4), SectorData::DataError);
    EXPECT_EQ((*disk)->SectorDataOf(firstOfTrack4 + 25), SectorData::DataError);
    // The bad track's bytes are those the container holds, as libdsk gives them with the error.
    const Bytes raw = ReadFixture(folder + "ibm3740.raw");
    const auto trackStart = raw.begin() + (firstOfTrack4 - 1) * 128;
    EXPECT_EQ((*disk)->ReadRecords(firstOfTrack4, 26), Bytes(trackStart, trackStart + 26 * 128));
    // Opened from a host file, the container takes writes; the caption still counts what it lacks.
    testing::TempFolder host;
    LocalHostFiles files;
    const std::string path = host.Write("x.edsk", edsk);
    auto writable = DiskInContainer(path, std::move(*files.OpenRecords(path)), &files);
    ASSERT_TRUE(writable.ok()) << writable.error();
    EXPECT_EQ(ContainerCaptionNote(dynamic_cast<const ContainerImageFile&>(**writable)),
              " (26 sectors are missing or bad)");
    // A write to a sector it lacks is refused by name; the file stays as it was.
    const auto refused = (*writable)->WriteRecord(firstOfTrack4 + 3, Record{});
    EXPECT_EQ(refused.error(), "Cannot write '" + path + "': the container lacks sector 4 of cylinder 4, head 0");
    EXPECT_EQ(host.Read("x.edsk"), edsk);
}

// Of two formats of the 8" disk's length, the container's disk is a candidate only for the one
// whose tracks are its tracks; the same bytes as a plain image are candidates for both.
TEST(ContainerDisk, IsACandidateOnlyForFormatsOfItsTracks) {
    const std::string folder = ContainerFixtureFolder();
    if (folder.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    auto format = [](std::string name, int tracks, int sectors) {
        DiskFormat f;
        f.name = std::move(name);
        f.sectorBytes = 128;
        f.sectorsPerTrack = sectors;
        f.tracks = tracks;
        f.blockBytes = 1024;
        f.directoryEntries = 64;
        f.bootTracks = 2;
        return f;
    };
    const std::vector<DiskFormat> formats{format("half_tracks", 154, 13), format("whole_tracks", 77, 26)};
    auto names = [&formats](RecordFile& image) {
        std::vector<std::string> out;
        for (const FormatCandidate& c : FormatCandidates(image, Catalogue{}, formats)) out.push_back(c.name);
        return out;
    };
    auto disk = DiskOf("x.imd", ReadFixture(folder + "ibm3740.imd"));
    ASSERT_TRUE(disk.ok()) << disk.error();
    EXPECT_EQ(names(**disk), (std::vector<std::string>{"whole_tracks"}));
    MemoryRecordFile plain(ReadFixture(folder + "ibm3740.raw"));
    EXPECT_EQ(names(plain), (std::vector<std::string>{"half_tracks", "whole_tracks"}));
}

// The geometry to read: the CPC data disk's sectors numbered from 0xC1, a track numbered otherwise
// keeping its own numbers, a sector listed twice read as the first listed.
TEST(ContainerGeometry, TakesEachTracksOwnNumbering) {
    auto track = [](int cylinder, int first, int count, int bytes = 512) {
        ContainerTrack t{cylinder, 0, {}};
        for (int k = 0; k < count; ++k) t.sectors.push_back({cylinder, 0, first + k, bytes, SectorData::Sound});
        return t;
    };
    ContainerLayout layout;
    layout.kind = ContainerKind::ImageDisk;
    layout.cylinders = 4;
    layout.heads = 1;
    layout.tracks = {track(0, 0x41, 9), track(1, 0xC1, 9), track(2, 0xC1, 9), track(3, 0xC1, 8)};
    layout.tracks[2].sectors.insert(layout.tracks[2].sectors.begin(), {2, 0, 0xC3, 512, SectorData::Missing});
    const auto g = GeometryToRead(layout);
    ASSERT_TRUE(g.ok()) << g.error();
    EXPECT_EQ(g->sectorsPerTrack, 9);
    EXPECT_EQ(g->sectorBytes, 512);
    EXPECT_EQ(g->firstSector, (std::vector<int>{0x41, 0xC1, 0xC1, 0xC1}));
    std::vector<bool> held(36, true);
    held[2 * 9 + 2] = false;  // 0xC3 on cylinder 2: its first listing is bad
    held[3 * 9 + 8] = false;  // 0xC9 on cylinder 3: not there
    EXPECT_EQ(g->held, held);
}

}  // namespace
}  // namespace morvane
