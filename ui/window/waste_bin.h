#pragma once
// The waste bin and "Close Disk": the window's drop-level forms over deleting (delete.h).
#include "core/platform/progress.h"
#include "core/result.h"
#include "ui/window/window_state.h"

namespace morvane {

// "Close Disk": the image file is closed, imageList cleared and captionLine emptied.
void CloseImage(AppState& state);

// A row dropped on the waste bin: a CP/M file (from the image list) or a host file (from the host list) is deleted
// after the user confirms. Several files are deleted in turn, each asked about as one dropped alone
// (see several_files.h); progress hears the files done and may stop between two.
Outcome DropOnWasteBin(AppState& state, Progress& progress);
Outcome DropOnWasteBin(AppState& state);

}  // namespace morvane
