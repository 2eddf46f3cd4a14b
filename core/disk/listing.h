#pragma once
#include "core/state.h"

namespace morvane {

// Keeps the open disk on the file now at imagePath: a file another program put there in place of
// the one opened is opened instead. When no file is there any more (or the new one cannot be
// opened) the image is closed and imageList's one row says why. Returns whether an image is open.
bool FollowImageFile(AppState& state);

// Rebuilds the listing, the block map, the rows of imageList and the statusLine line from the open image as the file
// holds it now; an image that has vanished or shrunk below its type is closed with a row saying so.
void ListDirectory(AppState& state);

}  // namespace morvane
