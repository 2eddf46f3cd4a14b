#include "core/transfer/writable_image.h"

#include "core/disk/listing.h"

namespace morvane {

bool ImageIsWritable(AppState& state) {
    const OpenDisk& disk = state.disk;
    // Changes go to the file now at the image's path, never to one that has been replaced or removed.
    if (!FollowImageFile(state)) return false;
    if (!disk.imageFile->ReadOnly()) return true;
    state.prompt.Message("File '" + disk.imagePath + "' is read-only: files cannot be added or deleted", "Read Only");
    return false;
}

}  // namespace morvane
