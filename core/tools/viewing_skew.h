#pragma once
#include <cstdint>
#include <string>

#include "core/session.h"

namespace morvane {

// The skews the viewing skew may take for the open disk: 0..255 for a catalogue type (its skew moves
// 128-byte records), 0..sectors per track - 1 for a disk format (its skew moves whole physical
// sectors), and none for a format that orders its sectors by a table.
struct ViewingSkewRange {
    bool applies = true;
    std::int32_t highest = 255;
};
ViewingSkewRange ViewingSkewRangeOf(const OpenDisk& disk);

// Why a viewing skew cannot be applied to the open disk; empty when it can.
std::string ViewingSkewRefusal(const OpenDisk& disk, std::int32_t viewingSkew);

// Reads the open image through the translation table of another skew: rebuilds the table and lists the
// directory again (with no image open, the image list is only emptied). The skew the disk was opened
// with stays as it was. False, and nothing changed, when the skew is outside ViewingSkewRangeOf.
bool ApplyViewingSkew(Session& state, std::int32_t viewingSkew);

// What the viewing skew box shows: the skew the open image is read at now, so the box, the listing, the
// directory hint and "Save Skewed" agree after every opening. With no image open, `shown`, what it
// showed: the viewing skew outlives a closed image.
std::int32_t ViewingSkewToShow(const OpenDisk& disk, std::int32_t shown);

}  // namespace morvane
