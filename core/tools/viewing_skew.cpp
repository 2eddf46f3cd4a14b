#include "core/tools/viewing_skew.h"

#include "core/disk/addressing.h"
#include "core/disk/listing.h"

namespace morvane {

void ApplyViewingSkew(AppState& state, std::int32_t viewingSkew) {
    BuildSkewTable(state.disk.skewTable, state.disk.SPT, viewingSkew);
    ListDirectory(state);
}

}  // namespace morvane
