#pragma once
// Deleting a CP/M file of the open image or a host file, and closing the image.
#include <string>

#include "core/disk/open_disk.h"
#include "core/result.h"
#include "core/state.h"

namespace morvane {

// Frees every directory entry named ft (any case, users 0-15, every extent) the CP/M way: byte UU
// becomes 0xE5, the rest of the entry and the data blocks stay. Stops at the first failed write.
Status ClearFileEntries(OpenDisk& disk, const std::string& ft);

// Deletes the listed file ft from the open image and lists the directory again.
Outcome DeleteImageFile(AppState& state, const std::string& ft);

// "Close Disk": the image file is closed, imageList cleared and captionLine emptied.
void CloseImage(AppState& state);

// A row dropped on the waste bin: a CP/M file (from the image list) or a host file (from the host list) is deleted
// after the user confirms.
Outcome DropOnWasteBin(AppState& state);

}  // namespace morvane
