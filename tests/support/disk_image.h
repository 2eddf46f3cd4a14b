#pragma once
// In-memory CP/M images for tests: a disk type's parameters, a blank image of it loaded as the
// open disk, and a builder for 32-byte directory entries.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/disk/decoded_directory.h"
#include "core/disk/addressing.h"
#include "core/disk/directory_entry.h"
#include "core/disk/open_disk.h"
#include "core/platform/record_file.h"

namespace morvane::testing {

struct DiskGeometry {
    std::int64_t size;
    std::int32_t SPT, BSH, BLM, EXM, DSM, DRM, dirBlocks, CKS, OFF;
};

// 8" SSSD 77x26x128 (the catalogue's first line).
inline constexpr DiskGeometry kDefaultType{256256, 26, 3, 7, 0, 242, 63, 2, 16, 2};
// 3.5" DSHD 160x18x512: DSM above 255, so 16-bit block pointers.
inline constexpr DiskGeometry kDshdType{1474560, 72, 4, 15, 0, 710, 255, 4, 64, 2};

// Loads the geometry into the open-disk state with the given image bytes and the table of the skew.
inline MemoryRecordFile& LoadImage(OpenDisk& disk, const DiskGeometry& g, Bytes image, std::int16_t skew = 0) {
    LoadDiskParameters(disk, {g.SPT, g.BSH, g.BLM, g.EXM, g.DSM, g.DRM, g.dirBlocks, g.CKS, g.OFF}, skew);
    auto file = std::make_unique<MemoryRecordFile>(std::move(image));
    MemoryRecordFile& ref = *file;
    disk.imageFile = std::move(file);
    return ref;
}

// A blank (all 0xE5) image of the geometry's full length.
inline MemoryRecordFile& LoadBlankImage(OpenDisk& disk, const DiskGeometry& g, std::int16_t skew = 0) {
    return LoadImage(disk, g, Bytes(static_cast<std::size_t>(g.size), kFreeEntry), skew);
}

// The names of the files the directory holds now, in listing order.
inline std::vector<std::string> ListedNames(OpenDisk& disk) {
    std::vector<std::string> names;
    for (const ListedFile& file : DecodeOpenDisk(disk).files) names.push_back(file.name);
    return names;
}

// entry("STAT", "COM", user, ex, rc, {blocks}): name and type blank-padded; blocks as bytes,
// or as 16-bit little-endian pairs when wide.
inline DirEntry entry(const std::string& name, const std::string& type, int user, int ex, int rc,
                      const std::vector<int>& blocks, bool wide = false) {
    DirEntryFields fields{static_cast<std::uint8_t>(user), name, type};
    fields.EX = static_cast<std::uint8_t>(ex);
    fields.RC = static_cast<std::uint8_t>(rc);
    fields.blocks.assign(blocks.begin(), blocks.end());
    fields.wideBlocks = wide;
    return EncodeDirEntry(fields);
}

}  // namespace morvane::testing
