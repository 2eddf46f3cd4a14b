#include "core/formats/disk_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Every expected value here was read from the peer tools on images they made (Debian 12, cpmtools
// 2.23): blocks from fsck.cpm's "n/N blocks" with the directory's blocks among the used ones, the
// pointer width and EXM from the entries cpmcp wrote for a large file, sector places from where
// cpmcp put a file of numbered records.

namespace morvane {
namespace {

DiskFormat Geometry(int sectorBytes, int sectorsPerTrack, int tracks, int blockBytes, int directoryEntries,
                    int bootTracks) {
    DiskFormat f;
    f.name = "test";
    f.sectorBytes = sectorBytes;
    f.sectorsPerTrack = sectorsPerTrack;
    f.tracks = tracks;
    f.blockBytes = blockBytes;
    f.directoryEntries = directoryEntries;
    f.bootTracks = bootTracks;
    return f;
}

template <class Change>
DiskFormat With(DiskFormat f, Change change) {
    change(f);
    return f;
}

const DiskFormat kIbm3740 = With(Geometry(128, 26, 77, 1024, 64, 2), [](DiskFormat& f) { f.skew.step = 6; });

struct Derived {
    std::string name;
    DiskFormat format;
    std::int64_t imageBytes;
    DiskParameterBlock dpb;
};

class DerivedParameters : public ::testing::TestWithParam<Derived> {};

TEST_P(DerivedParameters, AreThoseCpmDerivesFromTheDefinition) {
    const Derived& d = GetParam();
    EXPECT_EQ(ImageBytes(d.format), d.imageBytes);
    EXPECT_EQ(BlockCount(d.format), d.dpb.DSM + 1);
    EXPECT_EQ(WideBlockPointers(d.format), d.dpb.DSM > 255);
    const DiskParameterBlock dpb = DeriveDiskParameters(d.format);
    EXPECT_EQ(dpb.SPT, d.dpb.SPT);
    EXPECT_EQ(dpb.BSH, d.dpb.BSH);
    EXPECT_EQ(dpb.BLM, d.dpb.BLM);
    EXPECT_EQ(dpb.EXM, d.dpb.EXM);
    EXPECT_EQ(dpb.DSM, d.dpb.DSM);
    EXPECT_EQ(dpb.DRM, d.dpb.DRM);
    EXPECT_EQ(dpb.AL, d.dpb.AL);
    EXPECT_EQ(dpb.CKS, d.dpb.CKS);
    EXPECT_EQ(dpb.OFF, d.dpb.OFF);
}

// 128-byte sectors, 8 a track: 1 KB a track, so `tracks` - 1 sets the data area in KB.
DiskFormat Kilobyte(int tracks, int blockBytes) { return Geometry(128, 8, tracks, blockBytes, 32, 1); }

INSTANTIATE_TEST_SUITE_P(
    Formats, DerivedParameters,
    ::testing::Values(
        // 75 tracks of 3,328 bytes give 243.75 blocks: the part block is not counted.
        Derived{"ibm3740", kIbm3740, 256256, {26, 3, 7, 0, 242, 63, 0xC000, 16, 2}},
        Derived{"kaypro2WithFourDirectoryBlocks",
                With(Geometry(512, 10, 40, 1024, 64, 1), [](DiskFormat& f) { f.directoryBlocks = 4; }),
                204800,
                {40, 3, 7, 0, 194, 63, 0xF000, 16, 1}},
        Derived{"maxdir65FillsThreeBlocks",
                Geometry(128, 26, 77, 1024, 65, 2),
                256256,
                {26, 3, 7, 0, 242, 64, 0xE000, 17, 2}},
        Derived{"bytePointersUpTo256Blocks", Kilobyte(513, 2048), 513 * 1024, {8, 4, 15, 1, 255, 31, 0x8000, 8, 1}},
        Derived{"wordPointersFrom257Blocks", Kilobyte(515, 2048), 515 * 1024, {8, 4, 15, 0, 256, 31, 0x8000, 8, 1}},
        Derived{"wordPointers4K", Kilobyte(1029, 4096), 1029 * 1024, {8, 5, 31, 1, 256, 31, 0x8000, 8, 1}},
        Derived{"bytePointers16K", Kilobyte(1601, 16384), 1601 * 1024, {8, 7, 127, 15, 99, 31, 0x8000, 8, 1}},
        Derived{"wordPointers16K", Kilobyte(4801, 16384), 4801 * 1024, {8, 7, 127, 7, 299, 31, 0x8000, 8, 1}},
        Derived{"logicalExtentsSetEXM",
                With(Kilobyte(513, 2048), [](DiskFormat& f) { f.logicalExtents = 1; }),
                513 * 1024,
                {8, 4, 15, 0, 255, 31, 0x8000, 8, 1}},
        // A stated check size; a hard disk checks no directory records.
        Derived{"hardDisk4MB",
                With(Geometry(128, 128, 255, 2048, 1024, 0), [](DiskFormat& f) { f.checkSize = 0; }),
                4177920,
                {128, 4, 15, 0, 2039, 1023, 0xFFFF, 0, 0}},
        // The offset lies before track 0: the image grows, the blocks do not.
        Derived{"offsetBeforeTrack0",
                With(Geometry(128, 8, 4096, 2048, 1024, 0), [](DiskFormat& f) { f.offsetBytes = 128; }),
                128 + 4096 * 8 * 128,
                {8, 4, 15, 0, 2047, 1023, 0xFFFF, 256, 0}},
        // bootsec replaces boottrk; a boot area ending inside a track is no whole OFF.
        Derived{"bootsecInsideATrack",
                With(kIbm3740, [](DiskFormat& f) { f.bootSectors = 10; }),
                256256,
                {26, 3, 7, 0, 248, 63, 0xC000, 16, std::nullopt}},
        Derived{"bootsecOfWholeTracks",
                With(kIbm3740, [](DiskFormat& f) { f.bootSectors = 52; }),
                256256,
                {26, 3, 7, 0, 242, 63, 0xC000, 16, 2}},
        Derived{"bootsecZeroDespiteBoottrk",
                With(kIbm3740, [](DiskFormat& f) { f.bootSectors = 0; }),
                256256,
                {26, 3, 7, 0, 249, 63, 0xC000, 16, 0}},
        // 50 sectors of 1,024 bytes: 400 records a track, beyond 256.
        Derived{"fourHundredRecordsATrack",
                Geometry(1024, 50, 100, 4096, 256, 1),
                5120000,
                {400, 5, 31, 1, 1236, 255, 0xC000, 64, 1}}),
    [](const auto& info) { return info.param.name; });

struct Order {
    std::string name;
    DiskFormat format;
    std::vector<int> physical;
};

class SectorOrder : public ::testing::TestWithParam<Order> {};

TEST_P(SectorOrder, OrdersWholePhysicalSectorsFromZero) {
    const Order& o = GetParam();
    const std::vector<int> order = PhysicalSectorOrder(o.format);
    EXPECT_EQ(order, o.physical);
    // Each sector once: the order is a permutation.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < static_cast<int>(sorted.size()); ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
}

DiskFormat Skewed(int sectorBytes, int sectorsPerTrack, int step) {
    return With(Geometry(sectorBytes, sectorsPerTrack, 20, 1024, 32, 1), [&](DiskFormat& f) { f.skew.step = step; });
}

INSTANTIATE_TEST_SUITE_P(
    Skews, SectorOrder,
    ::testing::Values(
        Order{"ibm3740Skew6", kIbm3740, {0, 6, 12, 18, 24, 4, 10, 16, 22, 2, 8, 14, 20,
                                         1, 7, 13, 19, 25, 5, 11, 17, 23, 3, 9, 15, 21}},
        // The step meets a taken sector after each round and moves on to the next free one.
        Order{"stepDividingTheTrack", Skewed(128, 16, 4), {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}},
        Order{"stepBeyondTheTrack", Skewed(128, 26, 30), {0, 4, 8, 12, 16, 20, 24, 2, 6, 10, 14, 18, 22,
                                                          1, 5, 9, 13, 17, 21, 25, 3, 7, 11, 15, 19, 23}},
        Order{"step0KeepsTheOrder", Skewed(128, 10, 0), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        Order{"step1KeepsTheOrder", Skewed(128, 10, 1), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        Order{"sectorsOf512Bytes", Skewed(512, 10, 3), {0, 3, 6, 9, 2, 5, 8, 1, 4, 7}},
        Order{"osborne4SectorsOf1024Bytes", Skewed(1024, 5, 2), {0, 2, 4, 1, 3}},
        Order{"tableBeatsStep",
              With(Skewed(256, 16, 3),
                   [](DiskFormat& f) { f.skew.table = {0, 6, 12, 3, 9, 15, 14, 5, 11, 2, 8, 7, 13, 4, 10, 1}; }),
              {0, 6, 12, 3, 9, 15, 14, 5, 11, 2, 8, 7, 13, 4, 10, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(DataSectorOffset, SkewsEachTrackFromItsStartBehindAnyBootArea) {
    // IBM 3740: the directory's first sector is logical sector 0 of track 2, physical 0.
    const std::vector<int> ibmOrder = PhysicalSectorOrder(kIbm3740);
    const struct {
        std::int64_t dataSector, imageSector;
    } ibm[] = {{0, 52}, {1, 58}, {5, 56}, {25, 73}, {26, 78}, {27, 84}};
    for (const auto& c : ibm) EXPECT_EQ(DataSectorOffset(kIbm3740, ibmOrder, c.dataSector), c.imageSector * 128);

    // Ten boot sectors: data sector 0 is logical sector 10 of track 0 (physical 8); the next track's
    // order starts again at its own logical sector 0.
    const DiskFormat boot10 = With(kIbm3740, [](DiskFormat& f) { f.bootSectors = 10; });
    const std::vector<int> order = PhysicalSectorOrder(boot10);
    std::vector<std::int64_t> sectors;
    for (int d = 0; d < 28; ++d) sectors.push_back(DataSectorOffset(boot10, order, d) / 128);
    EXPECT_EQ(sectors, (std::vector<std::int64_t>{8,  14, 20, 1,  7,  13, 19, 25, 5,  11, 17, 23, 3,  9,
                                                  15, 21, 26, 32, 38, 44, 50, 30, 36, 42, 48, 28, 34, 40}));

    // Whole 512-byte sectors after three boot sectors and an offset.
    DiskFormat big = With(Skewed(512, 10, 3), [](DiskFormat& f) {
        f.bootTracks = 0;
        f.bootSectors = 3;
        f.offsetBytes = 1024;
    });
    const std::vector<int> bigOrder = PhysicalSectorOrder(big);
    EXPECT_EQ(DataSectorOffset(big, bigOrder, 0), 1024 + 9 * 512);
    EXPECT_EQ(DataSectorOffset(big, bigOrder, 2), 1024 + 5 * 512);
    EXPECT_EQ(DataSectorOffset(big, bigOrder, 4), 1024 + 1 * 512);
    EXPECT_EQ(DataSectorOffset(big, bigOrder, 7), 1024 + 10 * 512);
}

TEST(OsFlavours, CombineAndOnlyIsxReversesTheByteCount) {
    OsFlavours os;
    EXPECT_TRUE(os.Empty());
    EXPECT_FALSE(os.ReversedByteCount());
    os.Add(OsFlavour::Cpm3);
    os.Add(OsFlavour::P2dos);
    EXPECT_TRUE(os.Has(OsFlavour::Cpm3));
    EXPECT_TRUE(os.Has(OsFlavour::P2dos));
    EXPECT_FALSE(os.Has(OsFlavour::Cpm22));
    EXPECT_FALSE(os.ReversedByteCount());
    os.Add(OsFlavour::Isx);
    EXPECT_TRUE(os.ReversedByteCount());
}

}  // namespace
}  // namespace morvane
