#pragma once
#include "core/state.h"

namespace morvane {

// Rebuilds the listing, the block map, the rows of LB and the LStatus line from the open image.
void RefreshCPMFiles(AppState& state);

}  // namespace morvane
