#pragma once
// The window's host list, listed again.
#include "core/result.h"
#include "ui/window/window_state.h"

namespace morvane {

// HostFolderRows into view.hostList with the window's "Filter" (nothing while layoutBusy).
// When the folder cannot be read, the previous rows stay and the failure is returned.
Status RefreshHostRows(AppState& state);

// The caption and the open image's host row name the layout the image is read as now: made again when
// it is another than they show (a format picked since the image was opened).
void ShowLayoutInUse(AppState& state);

}  // namespace morvane
