#pragma once
#include <cstdint>

#include "core/state.h"

namespace morvane {

// Reads the open image through the translation table of another skew: rebuilds the table and lists the
// directory again (with no image open, the image list is only emptied). The skew the disk was opened
// with stays as it was.
void ApplyViewingSkew(AppState& state, std::int32_t viewingSkew);

// What the viewing skew box shows: the skew the open image is read at now, so the box, the listing, the
// directory hint and "Save Skewed" agree after every opening. With no image open, `shown`, what it
// showed: the viewing skew outlives a closed image.
std::int32_t ViewingSkewToShow(const OpenDisk& disk, std::int32_t shown);

}  // namespace morvane
