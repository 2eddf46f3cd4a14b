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
Outcome DeleteFile(AppState& state, const std::string& ft);

// "Close Disk": the image file is closed, LB cleared and L1 emptied.
void CmdClose_Click(AppState& state);

// A row dropped on the waste bin: a CP/M file (DragFlag 2) or a host file (DragFlag 1) is deleted
// after the user confirms.
Outcome Image1_DragDrop(AppState& state);

}  // namespace morvane
