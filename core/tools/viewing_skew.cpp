/*
 * Checks and applies a viewing skew for the open disk. ViewingSkewRangeOf gives the allowed range,
 * ViewingSkewRefusal turns it into a message, and ApplyViewingSkew takes an empty message as its
 * go-ahead before rebuilding the mapping; ViewingSkewToShow reads back the skew stored in
 * tableSkew.
 */
#include "core/tools/viewing_skew.h"

#include "core/disk/addressing.h"
#include "core/disk/format_layout.h"
#include "core/disk/listing.h"

namespace morvane {

ViewingSkewRange ViewingSkewRangeOf(const OpenDisk& disk) {
    // With no image or no format the struct's defaults apply: the skew applies, from 0 to 255.
    if (!disk.IsOpen() || !disk.format) return {};
    if (disk.format->skew.IsTable()) return {false, 0};
    // For 9 sectors per track the highest skew is 8; a count of 0 gives 0, not -1.
    return {true, std::max(disk.format->sectorsPerTrack - 1, 0)};
}

std::string ViewingSkewRefusal(const OpenDisk& disk, std::int32_t viewingSkew) {
    const ViewingSkewRange range = ViewingSkewRangeOf(disk);
    const std::string format = disk.format ? "disk format '" + disk.format->name + "'" : "the disk type";
    if (!range.applies) return format + " orders its sectors by a table: no viewing skew applies";
    if (viewingSkew < 0 || viewingSkew > range.highest)
        return "skew " + std::to_string(viewingSkew) + " is outside 0 to " + std::to_string(range.highest) + " for " +
               format;
    return {};
}

bool ApplyViewingSkew(Session& state, std::int32_t viewingSkew) {
    OpenDisk& disk = state.disk;
    if (!ViewingSkewRefusal(disk, viewingSkew).empty()) return false;
    if (disk.IsOpen() && disk.format) {
        // The format read with its physical sectors at another step, the rest of it unchanged.
        DiskFormat skewed = *disk.format;
        skewed.skew.step = viewingSkew;
        disk.mapping = LayoutOf(skewed).mapping;
        disk.tableSkew = viewingSkew;
    } else {
        UseSkew(disk, viewingSkew);
    }
    // The skew is marked fixed only while an image is open.
    disk.skewFixed = disk.IsOpen();
    KeepImageOpen(state.disk, state.files);
    return true;
}

std::int32_t ViewingSkewToShow(const OpenDisk& disk, std::int32_t shown) {
    return disk.IsOpen() ? disk.tableSkew : shown;
}

}  // namespace morvane
