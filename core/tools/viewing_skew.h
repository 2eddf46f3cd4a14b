#pragma once
#include <cstdint>

#include "core/state.h"

namespace morvane {

// Reads the open image through the translation table of another skew: rebuilds the table and lists the
// directory again (with no image open, the image list is only emptied). The skew the disk was opened
// with stays as it was.
void ApplyViewingSkew(AppState& state, std::int32_t viewingSkew);

}  // namespace morvane
