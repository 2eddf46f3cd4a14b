/*
 * Derives from a DiskFormat the image size, the Disk Parameter Block and where each data sector
 * lies in the image. The block count and the directory block count feed the DPB's DSM, AL and EXM,
 * and DataSectorOffset combines the boot area, the track order and the sector order from
 * PhysicalSectorOrder.
 */
#include "core/formats/disk_format.h"

namespace morvane {

namespace {

constexpr int kRecordBytes = 128;

// The exponent of a power of two, found by halving: 16 gives 4, and 1 gives 0.
int Log2(std::int64_t powerOfTwo) {
    int n = 0;
    while (powerOfTwo > 1) {
        powerOfTwo >>= 1;
        ++n;
    }
    return n;
}

}  // namespace

std::int64_t ImageBytes(const DiskFormat& format) {
    return format.offsetBytes + std::int64_t{format.tracks} * format.sectorsPerTrack * format.sectorBytes;
}

std::int64_t RecordsPerTrack(const DiskFormat& format) {
    return std::int64_t{format.sectorsPerTrack} * format.sectorBytes / kRecordBytes;
}

std::int64_t BootAreaSectors(const DiskFormat& format) {
    return format.bootSectors ? *format.bootSectors : std::int64_t{format.bootTracks} * format.sectorsPerTrack;
}

std::int64_t BlockCount(const DiskFormat& format) {
    const std::int64_t dataSectors = std::int64_t{format.tracks} * format.sectorsPerTrack - BootAreaSectors(format);
    // Only whole blocks count: 77 tracks of 26 sectors of 128 bytes, with 2 boot tracks, leave
    // 1,950 sectors (249,600 bytes), which is 243 blocks of 1,024.
    return dataSectors * format.sectorBytes / format.blockBytes;
}

int DirectoryBlockCount(const DiskFormat& format) {
    if (format.directoryBlocks) return *format.directoryBlocks;
    const std::int64_t bytes = std::int64_t{format.directoryEntries} * 32;
    // Rounds up: maxdir 64 fills 2,048 bytes, which is 2 blocks of 1,024, while maxdir 65 needs 3.
    return static_cast<int>((bytes + format.blockBytes - 1) / format.blockBytes);
}

bool WideBlockPointers(const DiskFormat& format) { return BlockCount(format) > 256; }

DiskParameterBlock DeriveDiskParameters(const DiskFormat& format) {
    DiskParameterBlock dpb;
    dpb.SPT = static_cast<std::int32_t>(RecordsPerTrack(format));
    dpb.BSH = Log2(format.blockBytes / kRecordBytes);
    dpb.BLM = format.blockBytes / kRecordBytes - 1;
    // An entry addresses 16 blocks by bytes or 8 by words; each 16 KB of that is one logical extent.
    const int kilobytesPerEntry = format.blockBytes / 1024 * (WideBlockPointers(format) ? 8 : 16);
    // With 2,048-byte blocks and byte pointers an entry spans 32 KB, so EXM is 1.
    dpb.EXM = format.logicalExtents ? *format.logicalExtents - 1 : kilobytesPerEntry / 16 - 1;
    dpb.DSM = static_cast<std::int32_t>(BlockCount(format) - 1);
    dpb.DRM = format.directoryEntries - 1;
    const int dirBlocks = DirectoryBlockCount(format);
    // 2 directory blocks give (0xFFFF0000 >> 2) & 0xFFFF = 0xC000, the top two bits; 16 or more
    // blocks set every bit.
    dpb.AL = static_cast<std::uint16_t>(dirBlocks >= 16 ? 0xFFFF : (0xFFFF0000u >> dirBlocks) & 0xFFFF);
    dpb.CKS = format.checkSize ? *format.checkSize : (format.directoryEntries + 3) / 4;
    const std::int64_t boot = BootAreaSectors(format);
    if (boot % format.sectorsPerTrack == 0) dpb.OFF = static_cast<std::int32_t>(boot / format.sectorsPerTrack);
    return dpb;
}

std::vector<int> PhysicalSectorOrder(const DiskFormat& format) {
    const int n = format.sectorsPerTrack;
    if (format.skew.IsTable()) return format.skew.table;
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(n));
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    const int step = format.skew.step % n;
    // With step 3 over 9 sectors the order starts 0, 3, 6; the next step wraps to the taken 0 and
    // moves on to 1, giving 0, 3, 6, 1, 4, 7, 2, 5, 8.
    for (int i = 0, j = 0; i < n; ++i, j = (j + step) % n) {
        while (taken[static_cast<std::size_t>(j)]) j = (j + 1) % n;
        taken[static_cast<std::size_t>(j)] = true;
        order.push_back(j);
    }
    return order;
}

std::int64_t DataSectorOffset(const DiskFormat& format, const std::vector<int>& order, std::int64_t dataSector) {
    const std::int64_t sector = BootAreaSectors(format) + dataSector;
    const std::int64_t track = PlaceOfTrack(format.sidesLayout, sector / format.sectorsPerTrack);
    const int physical = order[static_cast<std::size_t>(sector % format.sectorsPerTrack)];
    return format.offsetBytes + (track * format.sectorsPerTrack + physical) * format.sectorBytes;
}

}  // namespace morvane
