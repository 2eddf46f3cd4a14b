/*
 * Checks that container disk images are recognised and that their headers and tables are parsed
 * into a ContainerLayout. Each test reads a fixture and skips when the fixture folder is absent.
 * It finds the kind with ContainerSignature, from the file's first bytes and whether the name ends
 * in .cfi, then passes that kind and the whole file to CheckContainer. Sound fixtures are compared
 * through TellOf against a few expected numbers, and damaged copies must fail with an error naming
 * the problem. Hand-edited ImageDisk and EDSK sector records, and an APRIDISK file built in
 * memory, show how sector marks and track grouping come out.
 */
#include "core/containers/container_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/container_fixtures.h"
#include "support/row_name.h"

namespace morvane {
namespace {

using testing::ContainerFixtureFolder;
using testing::ReadFixture;
using testing::RowName;
using FileBytes = std::vector<std::uint8_t>;

// An empty folder means the fixtures could not be made, and the empty result is what each test
// checks before it skips.
FileBytes Fixture(const std::string& file) {
    const std::string folder = ContainerFixtureFolder();
    return folder.empty() ? FileBytes{} : ReadFixture(folder + file);
}

Result<ContainerLayout> Check(const std::string& file, const FileBytes& bytes) {
    // CFI has no signature, so the name is the only thing that tells it apart.
    const bool namedCfi = file.ends_with(".cfi");
    // Only the first kContainerSignatureBytes bytes are passed, or fewer when the file is shorter,
    // so a short file never makes the span go past its end.
    const auto kind =
        ContainerSignature(std::span(bytes).first(std::min(bytes.size(), kContainerSignatureBytes)), namedCfi);
    if (!kind) return Result<ContainerLayout>::Fail("no signature");
    // The whole file is checked, not just the signature span.
    return CheckContainer(*kind, bytes);
}

// What a layout tells, in a few numbers: for kinds that list sectors, those of the first track.
struct Told {
    ContainerKind kind;
    int cylinders, heads;
    std::size_t tracks;
    std::size_t firstTrackSectors;
    int firstId, sectorBytes;
    std::int64_t diskBytes;
    bool operator==(const Told&) const = default;
};

void PrintTo(const Told& t, std::ostream* os) {
    *os << ContainerKindName(t.kind) << " " << t.cylinders << "x" << t.heads << " tracks " << t.tracks << " sectors "
        << t.firstTrackSectors << " from " << t.firstId << " of " << t.sectorBytes << " disk " << t.diskBytes;
}

// Starts from the layout's own firstSector and sectorBytes with zero sectors; these stand for
// kinds that list no tracks. When tracks exist, the first track overrides them.
Told TellOf(const ContainerLayout& layout) {
    Told t{layout.kind, layout.cylinders,   layout.heads,       layout.tracks.size(),
           0,           layout.firstSector, layout.sectorBytes, layout.diskBytes};
    if (!layout.tracks.empty()) {
        const auto& sectors = layout.tracks.front().sectors;
        t.firstTrackSectors = sectors.size();
        // 256 is above any one-byte sector id, so the first min always takes a real id. For
        // ibm3740 the ids 1 to 26 give 1.
        t.firstId = 256;
        for (const ContainerSector& s : sectors) {
            t.firstId = std::min(t.firstId, s.id);
            // The last listed sector's size wins; the fixtures use one size per track.
            t.sectorBytes = s.bytes;
        }
    }
    return t;
}

struct SoundCase {
    std::string file;
    Told told;
};

class SoundContainer : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundContainer, TellsItsKindAndGeometry) {
    const FileBytes bytes = Fixture(GetParam().file);
    // A missing fixture gives empty bytes, so the test is skipped rather than failed.
    if (bytes.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    const auto layout = Check(GetParam().file, bytes);
    ASSERT_TRUE(layout.ok()) << layout.error();
    EXPECT_EQ(TellOf(*layout), GetParam().told);
    // The fixtures were made from an undamaged image, so every sector must be marked Sound.
    for (const ContainerTrack& track : layout->tracks)
        for (const ContainerSector& sector : track.sectors) EXPECT_EQ(sector.data, SectorData::Sound);
}

// The 8-inch disk's byte count, 77 tracks × 26 sectors × 128 bytes = 256256. It is expected only
// for kinds that report diskBytes without a track list.
constexpr std::int64_t k3740 = 256256;
INSTANTIATE_TEST_SUITE_P(
    Fixtures, SoundContainer,
    ::testing::Values(SoundCase{"ibm3740.dsk", {ContainerKind::CpcDsk, 77, 1, 77, 26, 1, 128, 0}},
                      SoundCase{"ibm3740.edsk", {ContainerKind::ExtendedCpcDsk, 77, 1, 77, 26, 1, 128, 0}},
                      SoundCase{"ibm3740.imd", {ContainerKind::ImageDisk, 77, 1, 77, 26, 1, 128, 0}},
                      SoundCase{"ibm3740.tele", {ContainerKind::Teledisk, 77, 1, 77, 26, 1, 128, 0}},
                      SoundCase{"ibm3740.ldbs", {ContainerKind::Ldbs, 77, 1, 77, 26, 1, 128, 0}},
                      SoundCase{"ibm3740.copyqm", {ContainerKind::CopyQm, 77, 1, 0, 0, 1, 128, k3740}},
                      SoundCase{"ibm3740.cfi", {ContainerKind::Cfi, 0, 0, 0, 0, 1, 0, k3740}},
                      SoundCase{"ibm3740.ydsk", {ContainerKind::Ydsk, 0, 0, 0, 0, 1, 0, k3740}},
                      SoundCase{"cpcdata.edsk", {ContainerKind::ExtendedCpcDsk, 40, 1, 40, 9, 0xC1, 512, 0}},
                      SoundCase{"cpcdata.imd", {ContainerKind::ImageDisk, 40, 1, 40, 9, 0xC1, 512, 0}},
                      SoundCase{"cpcdata.ldbs", {ContainerKind::Ldbs, 40, 1, 40, 9, 0xC1, 512, 0}}),
    [](const auto& info) { return RowName(info.param.file); });

TEST(ContainerSignature, PlainImagesAndTextHaveNone) {
    // A plain image filled with 0xE5 has no signature.
    const FileBytes raw(256256, 0xE5);
    EXPECT_FALSE(ContainerSignature(raw, false));
    const std::string text = "TD: a note";
    EXPECT_EQ(ContainerSignature(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), false),
              ContainerKind::Teledisk);
    // The signature alone opens nothing: the header's CRC is checked.
    EXPECT_FALSE(CheckContainer(ContainerKind::Teledisk,
                                std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
                     .ok());
    // A CFI file has no signature; only its name tells it.
    EXPECT_FALSE(ContainerSignature(raw, false));
    // The same bytes become Cfi only once the caller says the name ends in .cfi.
    EXPECT_EQ(ContainerSignature(raw, true), ContainerKind::Cfi);
}

// A fixture changed so that its header or tables no longer agree with the file.
struct DamagedCase {
    std::string name;
    std::string file;
    // Edits the fixture bytes in place before Check runs; it must leave the file long enough for
    // its own indexes.
    std::function<void(FileBytes&)> damage;
    // Matched as a substring of the error, so the wording around it may change freely.
    std::string why;  // a part of the problem told
};

class DamagedContainer : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedContainer, IsRefusedSayingWhy) {
    FileBytes bytes = Fixture(GetParam().file);
    if (bytes.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    // The damage comes before Check, and Check still gets the fixture's name, so the .cfi cases
    // keep their kind.
    GetParam().damage(bytes);
    const auto layout = Check(GetParam().file, bytes);
    ASSERT_FALSE(layout.ok());
    EXPECT_NE(layout.error().find(GetParam().why), std::string::npos) << layout.error();
}

auto CutBy(std::size_t n) {
    // Drops the last n bytes. The file must hold at least n bytes.
    return [n](FileBytes& b) { b.resize(b.size() - n); };
}
auto CutTo(std::size_t n) {
    return [n](FileBytes& b) { b.resize(n); };
}
auto Set(std::size_t at, std::uint8_t value) {
    // Overwrites one byte; `at` must lie inside the file.
    return [at, value](FileBytes& b) { b[at] = value; };
}
// The first byte after an ImageDisk comment: the first track's mode.
std::size_t ImdFirstTrack(const FileBytes& b) {
    // The loop relies on the file holding a 0x1A byte, which ends the ImageDisk comment; it stops
    // at the first one.
    std::size_t at = 0;
    while (b[at] != 0x1A) ++at;
    // Past the mark, the track header gives mode, cylinder, head, sector count and size code at
    // offsets 0 to 4. Then come 26 sector numbers, so the first sector record starts at +5+26.
    return at + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DamagedContainer,
    ::testing::Values(
        DamagedCase{"dsk_last_track_cut_short", "ibm3740.dsk", CutBy(100), "runs past the end"},
        DamagedCase{"dsk_three_sides", "ibm3740.dsk", Set(0x31, 3), "more than two sides"},
        DamagedCase{"edsk_track_header_overwritten", "ibm3740.edsk", Set(256 + 3584, 'X'), "no track header"},
        DamagedCase{"edsk_more_sectors_than_the_header_holds", "ibm3740.edsk", Set(256 + 0x15, 30), "too many sectors"},
        DamagedCase{"edsk_sectors_overrun_track", "ibm3740.edsk", Set(256 + 0x18 + 6, 0xFF), "overrun their track"},
        DamagedCase{"imd_comment_without_end", "ibm3740.imd", CutTo(20), "no end mark"},
        DamagedCase{"imd_last_sector_cut", "ibm3740.imd", CutBy(1), "past the end"},
        DamagedCase{"imd_size_code_7", "ibm3740.imd", [](FileBytes& b) { b[ImdFirstTrack(b) + 4] = 7; },
                    "size code over 6"},
        DamagedCase{"imd_unknown_sector_record", "ibm3740.imd", [](FileBytes& b) { b[ImdFirstTrack(b) + 5 + 26] = 9; },
                    "unknown sector record"},
        DamagedCase{"teledisk_header_crc", "ibm3740.tele", Set(5, 0x55), "CRC"},
        DamagedCase{"teledisk_without_end_track", "ibm3740.tele", CutBy(4), "end of the tracks"},
        DamagedCase{"teledisk_block_longer_than_file", "ibm3740.tele", Set(12 + 4 + 6 + 1, 0xF0), "past the end"},
        DamagedCase{"teledisk_block_of_wrong_size", "ibm3740.tele", Set(12 + 4 + 6 + 3, 0x41), "decode"},
        DamagedCase{"copyqm_header_sum", "ibm3740.copyqm", Set(0x20, 0), "check sum"},
        DamagedCase{"copyqm_last_run_cut", "ibm3740.copyqm", CutBy(1), "past the end"},
        DamagedCase{"cfi_last_track_cut", "ibm3740.cfi", CutBy(1), "past the end"},
        DamagedCase{"cfi_tracks_of_two_lengths", "ibm3740.cfi", Set(3, 0x8C), "different lengths"},
        DamagedCase{"ldbs_directory_outside_file", "ibm3740.ldbs", Set(0x13, 0x7F), "no track directory"},
        DamagedCase{"ldbs_half_the_file", "ibm3740.ldbs", [](FileBytes& b) { b.resize(b.size() / 2); },
                    "not a sound LDBS"},
        DamagedCase{"ydsk_header_only", "ibm3740.ydsk", CutTo(128), "no disk"}),
    [](const auto& info) { return info.param.name; });

TEST(ContainerCheck, TellsWhatEachSectorHoldsFromItsMarks) {
    FileBytes imd = Fixture("ibm3740.imd");
    if (imd.empty()) GTEST_SKIP() << "cpmtools or dsktrans missing";
    // Track 0's first sector records: 2 (one byte repeated) becomes 6 (the same, read with an error),
    // 4 (deleted data), 0 (no data; its one stored byte goes).
    const std::size_t firstRecord = ImdFirstTrack(imd) + 5 + 26;
    ASSERT_EQ(imd[firstRecord], 2);
    ASSERT_EQ(imd[firstRecord + 2], 2);
    // Each original record is type 2, a type byte followed by one repeated byte. The edits keep
    // the first two records at two bytes each, making them types 6 and 4.
    imd[firstRecord] = 6;
    imd[firstRecord + 2] = 4;
    // Type 0 stores no byte, so the byte after it is erased. The fourth record then starts at
    // firstRecord+5 and keeps its type 2.
    imd[firstRecord + 4] = 0;
    // Without the erase, every following record would be read one byte off.
    imd.erase(imd.begin() + static_cast<std::ptrdiff_t>(firstRecord + 5));
    const auto imdLayout = Check("x.imd", imd);
    ASSERT_TRUE(imdLayout.ok()) << imdLayout.error();
    const auto& imdSectors = imdLayout->tracks[0].sectors;
    EXPECT_EQ(imdSectors[0].data, SectorData::DataError);
    EXPECT_EQ(imdSectors[1].data, SectorData::Deleted);
    EXPECT_EQ(imdSectors[2].data, SectorData::Missing);
    EXPECT_EQ(imdSectors[3].data, SectorData::Sound);

    // The second track's sectors: ST1 0x20 (a data error), ST2 0x40 (deleted data), ST1 0x04 (no data),
    // ST2 0x01 (no data mark).
    FileBytes edsk = Fixture("ibm3740.edsk");
    // The second track's header starts after the 256-byte disk header and one 3584-byte track; its
    // sector list begins at 0x18. Each entry is 8 bytes, with ST1 at +4 and ST2 at +5.
    const std::size_t info = 256 + 3584 + 0x18;
    edsk[info + 8 * 0 + 4] = 0x20;
    edsk[info + 8 * 1 + 5] = 0x40;
    edsk[info + 8 * 2 + 4] = 0x04;
    edsk[info + 8 * 3 + 5] = 0x01;
    const auto edskLayout = Check("x.edsk", edsk);
    ASSERT_TRUE(edskLayout.ok()) << edskLayout.error();
    const auto& edskSectors = edskLayout->tracks[1].sectors;
    EXPECT_EQ(edskSectors[0].data, SectorData::DataError);
    EXPECT_EQ(edskSectors[1].data, SectorData::Deleted);
    EXPECT_EQ(edskSectors[2].data, SectorData::Missing);
    // An ST2 of 0x01 and an ST1 of 0x04 both come out as Missing.
    EXPECT_EQ(edskSectors[3].data, SectorData::Missing);
    // The fifth sector is left untouched, so only the edited entries change.
    EXPECT_EQ(edskSectors[4].data, SectorData::Sound);
}

// An APRIDISK file, made here: libdsk's writer of them fails.
FileBytes Apridisk(std::initializer_list<std::array<int, 4>> sectors) {  // {cylinder, head, id, byte}
    // The header text is padded with zeros to 128 bytes, and the first record starts there.
    std::string header = "ACT Apricot disk image\x1a\x04";
    FileBytes b(header.begin(), header.end());
    b.resize(128, 0);
    auto put16 = [&b](int v) { b.push_back(v & 0xFF), b.push_back(v >> 8 & 0xFF); };
    for (const auto& s : sectors) {
        put16(0x0001), put16(0xE31D);  // a sector
        put16(0x9E90);                 // not compressed
        // The 16 counts one record's header bytes: 4 for type, 2 for compression, 2 for this size,
        // 4 for data size (128, low half first), then head, sector and a two-byte cylinder.
        put16(16), put16(128), put16(0);
        b.push_back(static_cast<std::uint8_t>(s[1])), b.push_back(static_cast<std::uint8_t>(s[2]));
        put16(s[0]);
        // Each sector's 128 data bytes are one repeated value.
        b.insert(b.end(), 128, static_cast<std::uint8_t>(s[3]));
    }
    return b;
}

TEST(ContainerCheck, ApridiskSectorsGroupedIntoTracks) {
    // The sectors are given out of cylinder order, to show that grouping does not follow file
    // order.
    const FileBytes b = Apridisk({{1, 0, 2, 0xAA}, {0, 0, 1, 0xBB}, {1, 0, 1, 0xCC}});
    const auto layout = CheckContainer(ContainerKind::Apridisk, b);
    ASSERT_TRUE(layout.ok()) << layout.error();
    // Cylinders 0 and 1 give two tracks. Within cylinder 1 the sectors stay in file order, id 2
    // then id 1, as the expected list shows.
    ASSERT_EQ(layout->tracks.size(), 2u);
    EXPECT_EQ(layout->cylinders, 2);
    EXPECT_EQ(layout->tracks[1].sectors,
              (std::vector<ContainerSector>{{1, 0, 2, 128, SectorData::Sound}, {1, 0, 1, 128, SectorData::Sound}}));

    FileBytes cut = b;
    // Dropping one data byte leaves the last record short, and the whole file is refused.
    cut.pop_back();
    EXPECT_FALSE(CheckContainer(ContainerKind::Apridisk, cut).ok());
    FileBytes unknown = b;
    // This changes a byte of the first record's type field, so it no longer reads as a sector
    // record.
    unknown[128 + 2] = 0x00;  // type 0x00000001: not an APRIDISK record
    EXPECT_FALSE(CheckContainer(ContainerKind::Apridisk, unknown).ok());
}

}  // namespace
}  // namespace morvane
