#include "ui/window/host_rows.h"

#include <utility>

#include "core/host/host_list.h"

namespace morvane {

Status RefreshHostRows(AppState& state) {
    if (state.layoutBusy) return Status::Ok();
    auto rows = HostFolderRows(state, state.view.filterTicked, state.hostLabels);
    if (!rows) return rows.status();
    state.view.hostList = std::move(*rows);
    return Status::Ok();
}

}  // namespace morvane
