#include "core/containers/raw_like_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/containers/container_geometry.h"
#include "core/containers/container_image.h"

namespace morvane {
namespace {

using FileBytes = std::vector<std::uint8_t>;

// One JV3 table entry: track, sector number, flags (0x10 side 1, 0x08 CRC error, size code in the low
// two bits: 1 is 128 bytes).
struct Jv3Sector {
    int track, sector, flags;
};

// A JV3 file listing `sectors`, each holding its own number in every byte, the rest of the table free.
FileBytes Jv3(const std::vector<Jv3Sector>& sectors, std::size_t extraBytes = 0) {
    FileBytes file(2901 * 3 + 1, 0xFF);
    for (std::size_t k = 0; k < sectors.size(); ++k) {
        file[3 * k] = static_cast<std::uint8_t>(sectors[k].track);
        file[3 * k + 1] = static_cast<std::uint8_t>(sectors[k].sector);
        file[3 * k + 2] = static_cast<std::uint8_t>(sectors[k].flags);
    }
    for (const Jv3Sector& s : sectors) file.insert(file.end(), 128, static_cast<std::uint8_t>(s.sector));
    file.insert(file.end(), extraBytes, 0);
    return file;
}

constexpr int kSide1 = 0x10, kCrcError = 0x08, k128 = 0x01;
constexpr std::int64_t kMyz80Whole = 256 + 64 * 128 * 1024;
constexpr std::int64_t kSimhWhole = 254 * 32 * 137;

// What the geometry read from a file of a kind with no signature comes to.
struct SoundCase {
    const char* name;
    ContainerKind kind;
    FileBytes bytes;          // JV3: the file itself
    std::int64_t length = 0;  // MYZ80, SIMH: only the length is checked
    int cylinders, heads, sectorsPerTrack, sectorBytes, firstSector;
    std::vector<bool> held;  // empty: every sector
};

class RawLikeSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(RawLikeSound, TellsTheGeometryToRead) {
    const SoundCase& c = GetParam();
    const auto layout = c.kind == ContainerKind::Jv3     ? CheckContainer(c.kind, c.bytes)
                        : c.kind == ContainerKind::Myz80 ? CheckMyz80(c.length)
                                                         : CheckSimh(c.length);
    ASSERT_TRUE(layout.ok()) << layout.error();
    const auto g = GeometryToRead(*layout);
    ASSERT_TRUE(g.ok()) << g.error();
    EXPECT_EQ((std::vector<int>{g->cylinders, g->heads, g->sectorsPerTrack, g->sectorBytes, g->firstSector.front()}),
              (std::vector<int>{c.cylinders, c.heads, c.sectorsPerTrack, c.sectorBytes, c.firstSector}));
    if (!c.held.empty()) {
        EXPECT_EQ(g->held, c.held);
    }
    if (c.kind == ContainerKind::Jv3 && !g->marks.empty())
        EXPECT_EQ(std::count(g->marks.begin(), g->marks.end(), SectorData::DataError),
                  std::string(c.name).find("CrcError") != std::string::npos ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    RawLikeKinds, RawLikeSound,
    ::testing::Values(
        SoundCase{"myz80Whole", ContainerKind::Myz80, {}, kMyz80Whole, 64, 1, 128, 1024, 0, {}},
        // A drive the emulator has not written to the end yet: the tracks it lacks read as missing.
        SoundCase{"myz80FirstTracksOnly", ContainerKind::Myz80, {}, 256 + 40 * 128 * 1024, 64, 1, 128, 1024, 0, {}},
        SoundCase{"simhWhole", ContainerKind::Simh, {}, kSimhWhole, 254, 1, 32, 128, 0, {}},
        SoundCase{"simhLastTrailerCut", ContainerKind::Simh, {}, kSimhWhole - 2, 254, 1, 32, 128, 0, {}},
        // As many tracks as the file holds whole; what follows them is no part of the disk.
        SoundCase{"simhMits77Tracks", ContainerKind::Simh, {}, 77 * 32 * 137, 77, 1, 32, 128, 0, {}},
        SoundCase{"simhPartSectorAfter", ContainerKind::Simh, {}, 77 * 32 * 137 + 96, 77, 1, 32, 128, 0, {}},
        SoundCase{"simhLastTracksDataCut", ContainerKind::Simh, {}, kSimhWhole - 7, 253, 1, 32, 128, 0, {}},
        SoundCase{"jv3TwoSides",
                  ContainerKind::Jv3,
                  Jv3({{0, 1, k128}, {0, 2, k128}, {0, 1, k128 | kSide1}, {0, 2, k128 | kSide1}}),
                  0,
                  1,
                  2,
                  2,
                  128,
                  1,
                  {true, true, true, true}},
        SoundCase{"jv3CrcErrorHeldAsDoubtful",
                  ContainerKind::Jv3,
                  Jv3({{0, 1, k128}, {0, 2, k128 | kCrcError}, {1, 1, k128}, {1, 2, k128}}),
                  0,
                  2,
                  1,
                  2,
                  128,
                  1,
                  {true, true, true, true}}),  // the data error is read, its bytes doubtful
    [](const auto& info) { return std::string(info.param.name); });

// A row carries the recipe of its file, not the file: rows are registered in every test process, and
// some of these files are megabytes long.
struct RefusedCase {
    const char* name;
    ContainerKind kind;
    FileBytes (*make)();
    std::string why;  // a part of the problem told
};

class RawLikeRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RawLikeRefused, SaysWhy) {
    const auto layout = CheckContainer(GetParam().kind, GetParam().make());
    ASSERT_FALSE(layout.ok());
    EXPECT_NE(layout.error().find(GetParam().why), std::string::npos) << layout.error();
}

FileBytes Filled(std::int64_t n) { return FileBytes(static_cast<std::size_t>(n), 0xE5); }

// A plain 8" image named as each kind, and files cut or padded.
INSTANTIATE_TEST_SUITE_P(
    RawLikeKinds, RawLikeRefused,
    ::testing::Values(
        RefusedCase{"myz80NotWholeTracks", ContainerKind::Myz80, [] { return Filled(kMyz80Whole - 1); },
                    "not a sound MYZ80 file"},
        RefusedCase{"myz80MoreThan64Tracks", ContainerKind::Myz80, [] { return Filled(kMyz80Whole + 128 * 1024); },
                    "at most 64"},
        RefusedCase{"myz80PlainImage", ContainerKind::Myz80, [] { return Filled(256256); }, "whole tracks of 128 KB"},
        RefusedCase{"simhLongerThan254Tracks", ContainerKind::Simh, [] { return Filled(kSimhWhole + 32 * 137); },
                    "not a sound SIMH file"},
        RefusedCase{"simhLessThanATrack", ContainerKind::Simh, [] { return Filled(100); }, "137-byte sectors"},
        RefusedCase{"jv3TableCut", ContainerKind::Jv3, [] { return Filled(8000); }, "table is cut off"},
        // Every entry of an 8" image's bytes (0xE5) is a 128-byte sector 229 of track 229.
        RefusedCase{"jv3PlainImage", ContainerKind::Jv3, [] { return Filled(256256); },
                    "more than 255 sectors on one track"},
        RefusedCase{"jv3NoSectors", ContainerKind::Jv3, [] { return Jv3({}); }, "lists no sectors"},
        RefusedCase{"jv3SectorCut", ContainerKind::Jv3,
                    [] {
                        FileBytes f = Jv3({{0, 1, k128}, {0, 2, k128}});
                        f.pop_back();
                        return f;
                    },
                    "sector 1 runs past the end"},
        RefusedCase{"jv3SecondTableAfterTheSectors", ContainerKind::Jv3,
                    [] {
                        return Jv3({{0, 1, k128}}, 8704);
                    },
                    "more bytes follow"}),
    [](const auto& info) { return std::string(info.param.name); });

// Named, a JV3 file is read through libdsk with its own sector numbers, read-only; unnamed, its table
// is its shape; a plain image named so is refused before libdsk sees it.
TEST(RawLikeContainer, OpensReadOnlyNamedOrByShape) {
    const FileBytes jv3 = Jv3({{0, 1, k128}, {0, 2, k128}, {1, 1, k128}, {1, 2, k128}});
    auto shaped = DiskInContainer("disk.jv3", std::make_unique<MemoryRecordFile>(jv3));
    ASSERT_TRUE(shaped.ok());
    const auto* byShape = dynamic_cast<const ContainerImageFile*>(shaped->get());
    ASSERT_NE(byShape, nullptr);
    EXPECT_TRUE(byShape->byShape());
    EXPECT_EQ((*shaped)->Length(), 4 * 128);

    auto named = DiskInContainer("disk.jv3", std::make_unique<MemoryRecordFile>(jv3), nullptr, ContainerKind::Jv3);
    ASSERT_TRUE(named.ok()) << named.error();
    const auto* container = dynamic_cast<const ContainerImageFile*>(named->get());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->ReadOnlyReason(), "Morvane does not write JV3 files; convert the disk first");
    FileBytes disk;
    for (int sector : {1, 2, 1, 2}) disk.insert(disk.end(), 128, static_cast<std::uint8_t>(sector));
    EXPECT_EQ((*named)->ReadRecords(1, 4), disk);

    auto refused =
        DiskInContainer("disk.img", std::make_unique<MemoryRecordFile>(Filled(256256)), nullptr, ContainerKind::Jv3);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("cannot be opened: not a sound JV3 file"), std::string::npos) << refused.error();
}

// The kind a file with no signature is taken for by its shape alone.
struct ShapeCase {
    const char* name;
    FileBytes (*make)();
    std::optional<ContainerKind> kind;
};

class RawLikeShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RawLikeShape, KnowsTheKindByItsShape) {
    const FileBytes file = GetParam().make();
    const auto start = std::span(file).first(std::min(file.size(), kRawLikeShapeBytes));
    EXPECT_EQ(KindByShape(start, static_cast<std::int64_t>(file.size())), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    RawLikeKinds, RawLikeShape,
    ::testing::Values(ShapeCase{"simhMits77Tracks", [] { return Filled(77 * 32 * 137); }, ContainerKind::Simh},
                      ShapeCase{"simhPartSectorAfter", [] { return Filled(77 * 32 * 137 + 96); }, ContainerKind::Simh},
                      ShapeCase{"simh254TracksTrailerCut", [] { return Filled(kSimhWhole - 2); }, ContainerKind::Simh},
                      // Only the drives' own track counts, whole sectors after the last track excluded.
                      ShapeCase{"simh76Tracks", [] { return Filled(76 * 32 * 137); }, std::nullopt},
                      ShapeCase{"simhWholeSectorAfter", [] { return Filled(77 * 32 * 137 + 137); }, std::nullopt},
                      ShapeCase{"myz80Whole", [] { return Filled(kMyz80Whole); }, ContainerKind::Myz80},
                      ShapeCase{"jv3Table",
                                [] {
                                    return Jv3({{0, 1, k128}, {0, 2, k128}});
                                },
                                ContainerKind::Jv3},
                      ShapeCase{"plain8InchImage", [] { return Filled(256256); }, std::nullopt},
                      ShapeCase{"shortFile", [] { return Filled(100); }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of a kind's shape opened without naming it: a container known by its shape, read-only.
TEST(RawLikeContainer, ShapedFileOpensAsItsKind) {
    auto opened = DiskInContainer("disk.dsk", std::make_unique<MemoryRecordFile>(Filled(77 * 32 * 137)));
    ASSERT_TRUE(opened.ok()) << opened.error();
    const auto* container = dynamic_cast<const ContainerImageFile*>(opened->get());
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->byShape());
    EXPECT_EQ(container->kind(), ContainerKind::Simh);
    EXPECT_EQ((*opened)->Length(), 77 * 32 * 128);
}

// A SIMH file of `tracks` tracks holding `disk`, each sector framed by 3 bytes before its data and 6
// after (none of them 0xE5 or data), then `after` bytes more.
FileBytes Simh(const FileBytes& disk, int tracks, std::size_t after) {
    FileBytes file;
    for (int s = 0; s < tracks * 32; ++s) {
        file.insert(file.end(), {static_cast<std::uint8_t>(s / 32), static_cast<std::uint8_t>(s % 32), 0x01});
        file.insert(file.end(), disk.begin() + s * 128, disk.begin() + (s + 1) * 128);
        file.insert(file.end(), 6, 0x77);
    }
    file.insert(file.end(), after, 0x55);
    return file;
}

// Named, a SIMH file is the data of as many whole tracks as it holds, its framing and any part
// sector after them left out; read-only.
TEST(RawLikeContainer, SimhDiskIsItsWholeTracksData) {
    FileBytes disk(77 * 32 * 128);
    for (std::size_t k = 0; k < disk.size(); ++k) disk[k] = static_cast<std::uint8_t>(k / 128 * 7 + k);
    for (const std::size_t after : {std::size_t{0}, std::size_t{96}}) {
        auto opened = DiskInContainer("altair.dsk", std::make_unique<MemoryRecordFile>(Simh(disk, 77, after)), nullptr,
                                      ContainerKind::Simh);
        ASSERT_TRUE(opened.ok()) << opened.error();
        EXPECT_EQ((*opened)->Length(), static_cast<std::int64_t>(disk.size()));
        EXPECT_EQ((*opened)->ReadRecords(1, 77 * 32), disk) << after << " bytes after";
        EXPECT_TRUE((*opened)->ReadOnly());
    }
}

}  // namespace
}  // namespace morvane
