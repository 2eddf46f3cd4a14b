/*
 * Tracks a drag between the host list and the image list. A press anchors the selected row and the
 * rounded pointer position; a move starts the drag once the pointer leaves the threshold box,
 * recording the row's first word, real file name, user area and source list. A drop on the image
 * list imports a host file into an open image, or opens it as the image. A drop on the host list
 * exports an image file. A drop from the wrong list clears the source and is refused.
 */
#include "core/transfer/drag.h"

#include <algorithm>
#include <cmath>

#include "core/disk/open_image.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"
#include "core/transfer/export.h"
#include "core/transfer/import.h"

namespace morvane {

namespace {

// True when the anchored row of a list of `count` rows may start a drag at (x, y).
bool PassesThreshold(const DragState& drag, bool onlyLeftButton, double x, double y, std::size_t count) {
    // No drag without the left button alone, an anchor, or an anchored index still inside the
    // rows.
    if (!onlyLeftButton || !drag.anchoredRow || *drag.anchoredRow < 0 || *drag.anchoredRow >= static_cast<int>(count))
        return false;
    // Strictly beyond the threshold on either axis: with a threshold of 4 and anchor x 10, pointer
    // x 14 does not start a drag but 15 does.
    return std::abs(drag.anchorX - x) > kDragThreshold || std::abs(drag.anchorY - y) > kDragThreshold;
}

// Host rows have no user area, so 0 is recorded for them.
int UserOf(const HostRow&) { return 0; }
int UserOf(const ImageRow& row) { return row.user; }

DragSource SourceOf(const std::vector<HostRow>&) { return DragSource::HostList; }
DragSource SourceOf(const std::vector<ImageRow>&) { return DragSource::ImageList; }

// Host rows and image rows both carry their text and the real name they stand for.
template <class Row>
bool TakeRow(DragState& drag, int index, const std::vector<Row>& rows) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return false;
    const Row& row = rows[static_cast<std::size_t>(index)];
    drag.draggedName = FirstWord(row.text);
    drag.draggedFileName = row.fileName;
    drag.draggedUser = UserOf(row);
    drag.source = SourceOf(rows);
    return true;
}

template <class Row>
bool StartFrom(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<Row>& rows) {
    return PassesThreshold(drag, onlyLeftButton, x, y, rows.size()) && TakeRow(drag, *drag.anchoredRow, rows);
}

}  // namespace

void AnchorDragOnPress(DragState& drag, bool hasSelection, int selectedIdx, double x, double y) {
    if (!hasSelection) return;
    drag.anchorX = static_cast<int>(RoundHalfEven(x));
    drag.anchorY = static_cast<int>(RoundHalfEven(y));
    drag.anchoredRow = selectedIdx;
}

bool DragStartsOnMove(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<HostRow>& rows) {
    return StartFrom(drag, onlyLeftButton, x, y, rows);
}

bool DragStartsOnMove(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<ImageRow>& rows) {
    return StartFrom(drag, onlyLeftButton, x, y, rows);
}

bool PickUpRow(DragState& drag, int row, const std::vector<HostRow>& rows) { return TakeRow(drag, row, rows); }

bool PickUpRow(DragState& drag, int row, const std::vector<ImageRow>& rows) { return TakeRow(drag, row, rows); }

void ReleaseDragAnchor(DragState& drag) { drag.anchoredRow.reset(); }

Outcome DropOnImageList(AppState& state) {
    DragState& drag = state.drag;
    if (drag.source != DragSource::HostList) {
        drag.source = DragSource::None;
        return Outcome::Refusal();
    }
    // The real file name is preferred; the row's first word serves when no file name was taken.
    const std::string name = drag.draggedFileName.empty() ? drag.draggedName : drag.draggedFileName;
    if (state.disk.IsOpen()) return ImportHostFile(state, name);
    const auto& rows = state.view.hostList;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const HostRow& r) { return r.fileName == name; });
    // With no image open, the dropped file is opened as the image, through its listed row or else
    // a row whose text and name are both the name.
    OpenImage(state, row != rows.end() ? *row : HostRow{name, name});
    return Outcome::Success();
}

Outcome DropOnHostList(AppState& state, int selectedImageRow) {
    if (state.drag.source != DragSource::ImageList) {
        state.drag.source = DragSource::None;
        return Outcome::Refusal();
    }
    return ExportImageFile(state, selectedImageRow);
}

void OpenImageFromHostRow(AppState& state, int row) {
    const auto& rows = state.view.hostList;
    if (state.disk.IsOpen() || row < 0 || row >= static_cast<int>(rows.size())) return;
    OpenImage(state, rows[static_cast<std::size_t>(row)]);
}

}  // namespace morvane
