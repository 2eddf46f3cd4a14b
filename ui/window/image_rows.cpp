#include "ui/window/image_rows.h"

#include <utility>

#include "core/disk/listing_rows.h"

namespace morvane {

void RefreshImageRows(AppState& state) {
    Listing listed = ListDirectory(state.disk, state.files);
    // Closed by the user, the disk leaves its last totals on show until the next opening.
    if (state.disk.IsOpen() || state.disk.gone) state.view.listing = std::move(listed);
    state.view.imageList = ImageListRows(state.disk, state.view.listing, state.thousandsSeparator);
}

}  // namespace morvane
