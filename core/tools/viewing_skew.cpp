#include "core/tools/viewing_skew.h"

#include "core/disk/addressing.h"
#include "core/disk/listing.h"

namespace morvane {

void ApplyViewingSkew(AppState& state, std::int32_t viewingSkew) {
    UseSkew(state.disk, viewingSkew);
    ListDirectory(state);
}

std::int32_t ViewingSkewToShow(const OpenDisk& disk, std::int32_t shown) {
    return disk.IsOpen() ? disk.tableSkew : shown;
}

}  // namespace morvane
