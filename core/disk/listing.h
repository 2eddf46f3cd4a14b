#pragma once
#include "core/disk/open_disk.h"
#include "core/platform/host_files.h"

namespace morvane {

// Keeps the open disk on the file now at imagePath: a file another program put there in place of
// the one opened is opened instead. When no file is there any more (or the new one cannot be
// opened) the image is closed and `gone` says why. Returns whether an image is open.
bool FollowImageFile(OpenDisk& disk, HostFiles& files);

// Rebuilds the listing, the block map and the free bytes from the open image as the file holds it
// now; an image that has vanished or shrunk below its type is closed, `gone` saying why.
void ListDirectory(OpenDisk& disk, HostFiles& files);

}  // namespace morvane
