/*
 * Relists the host folder into view.hostList, and, when the open image's layout text changes,
 * records it, rewrites the caption if needed, then relists so the image's host row names it.
 */
#include "ui/window/host_rows.h"

#include <utility>

#include "core/host/host_list.h"
#include "core/opening/open_image.h"

namespace morvane {

Status RefreshHostRows(AppState& state) {
    if (state.layoutBusy) return Status::Ok();
    auto rows = HostFolderRows(state, state.view.filterTicked, state.hostLabels);
    // A read failure returns before the move, so the previous rows stay.
    if (!rows) return rows.status();
    state.view.hostList = std::move(*rows);
    return Status::Ok();
}

void ShowLayoutInUse(AppState& state) {
    if (!state.disk.IsOpen()) return;
    const std::string layout = OpenDiskLayoutText(state);
    // An unchanged layout returns here, sparing a relist.
    if (layout == state.view.layoutShown) return;
    state.view.layoutShown = layout;
    // The caption takes the layout only when the image was opened without a readAsType.
    if (state.view.opened.readAsType.empty()) {
        state.view.opened.lengthText = layout;
        state.view.captionLine = ImageCaption(state.view.opened);
    }
    (void)RefreshHostRows(state);  // a folder that cannot be read is told when the list is refreshed
}

}  // namespace morvane
