#include "core/tools/viewing_skew.h"

#include "core/disk/addressing.h"
#include "core/disk/listing.h"

namespace morvane {

void ApplyViewingSkew(AppState& state, std::int32_t viewingSkew) {
    BuildSkewTable(state.disk.SkewTable, state.disk.SPT, viewingSkew);
    RefreshCPMFiles(state);
}

}  // namespace morvane
