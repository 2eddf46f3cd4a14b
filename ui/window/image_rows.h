#pragma once
// The window's image list, listed again.
#include "ui/window/window_state.h"

namespace morvane {

// Lists the open image (ListDirectory) into view.listing and its rows into view.imageList: the one
// listing the window shows and acts on until the next.
void RefreshImageRows(AppState& state);

}  // namespace morvane
