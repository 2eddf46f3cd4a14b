#pragma once
// A disk format as the open disk uses it: its Disk Parameter Block values and where its records lie.
#include <cstdint>

#include "core/disk/addressing.h"
#include "core/disk/record_mapping.h"
#include "core/formats/disk_format.h"

namespace morvane {

struct FormatLayout {
    DiskParameters parameters;  // OFF: the whole tracks of the boot area (the DPB's own when it has one)
    RecordMapping mapping;
    std::int64_t imageBytes = 0;
};

FormatLayout LayoutOf(const DiskFormat& format);

// Whether two layouts read and write every record of the data area, directory and blocks alike, with
// the same block size, block count and directory size: then they are one layout, whatever their
// definitions say (a catalogue type and a definition of the same disk are one).
bool SameLayout(const FormatLayout& a, const FormatLayout& b);

// Whether two layouts place the tracks, the blocks and the directory alike and differ at most in the
// order of a track's records (a skew).
bool OnlyTrackOrderDiffers(const FormatLayout& a, const FormatLayout& b);

}  // namespace morvane
