#pragma once
// The window's host list, listed again.
#include "core/result.h"
#include "ui/window/window_state.h"

namespace morvane {

// HostFolderRows into view.hostList with the window's "Filter" (nothing while layoutBusy).
// When the folder cannot be read, the previous rows stay and the failure is returned.
Status RefreshHostRows(AppState& state);

}  // namespace morvane
