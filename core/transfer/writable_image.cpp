#include "core/transfer/writable_image.h"

namespace morvane {

bool WritableImage(AppState& state) {
    const OpenDisk& disk = state.disk;
    if (!disk.IsOpen()) return false;
    if (!disk.DiskFile->ReadOnly()) return true;
    state.prompt.Message("File '" + disk.DiskFileName + "' is read-only: files cannot be added or deleted",
                         "Read Only");
    return false;
}

}  // namespace morvane
