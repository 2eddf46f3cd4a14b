#include "core/transfer/writable_image.h"

namespace morvane {

bool ImageIsWritable(AppState& state) {
    const OpenDisk& disk = state.disk;
    if (!disk.IsOpen()) return false;
    if (!disk.imageFile->ReadOnly()) return true;
    state.prompt.Message("File '" + disk.imagePath + "' is read-only: files cannot be added or deleted", "Read Only");
    return false;
}

}  // namespace morvane
