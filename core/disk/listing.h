#pragma once
#include "core/state.h"

namespace morvane {

// Rebuilds the listing, the block map, the rows of imageList and the statusLine line from the open image.
void ListDirectory(AppState& state);

}  // namespace morvane
