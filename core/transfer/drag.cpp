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
    if (!onlyLeftButton || drag.DragAnchorIdx < 0 || drag.DragAnchorIdx >= static_cast<int>(count)) return false;
    return std::abs(drag.DragAnchorX - x) > kDragThreshold || std::abs(drag.DragAnchorY - y) > kDragThreshold;
}

int UserOf(const HostRow&) { return 0; }
int UserOf(const ImageRow& row) { return row.user; }

// Host rows and image rows both carry their text and the real name they stand for.
template <class Row>
bool StartFrom(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<Row>& rows, int flag) {
    if (!PassesThreshold(drag, onlyLeftButton, x, y, rows.size())) return false;
    const Row& row = rows[static_cast<std::size_t>(drag.DragAnchorIdx)];
    drag.DragName = FirstWord(row.text);
    drag.DragFileName = row.fileName;
    drag.DragUser = UserOf(row);
    drag.DragFlag = flag;
    return true;
}

}  // namespace

void ListMouseDown(DragState& drag, bool hasSelection, int selectedIdx, double x, double y) {
    if (!hasSelection) return;
    drag.DragAnchorX = static_cast<int>(RoundHalfEven(x));
    drag.DragAnchorY = static_cast<int>(RoundHalfEven(y));
    drag.DragAnchorIdx = selectedIdx;
}

bool DragStartsOnMove(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<HostRow>& rows) {
    return StartFrom(drag, onlyLeftButton, x, y, rows, 1);
}

bool DragStartsOnMove(DragState& drag, bool onlyLeftButton, double x, double y, const std::vector<ImageRow>& rows) {
    return StartFrom(drag, onlyLeftButton, x, y, rows, 2);
}

void ListMouseUp(DragState& drag) { drag.DragAnchorIdx = -2; }

Outcome LB_DragDrop(AppState& state) {
    DragState& drag = state.drag;
    if (drag.DragFlag != 1) {
        drag.DragFlag = 0;
        return Outcome::Refusal();
    }
    const std::string name = drag.DragFileName.empty() ? drag.DragName : drag.DragFileName;
    if (state.disk.IsOpen()) return AddCPMFile(state, name);
    const auto& rows = state.view.LstFiles;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const HostRow& r) { return r.fileName == name; });
    DisplayCPMFiles(state, row != rows.end() ? *row : HostRow{name, name});
    return Outcome::Success();
}

Outcome LstFiles_DragDrop(AppState& state, int selectedLbRow) {
    if (state.drag.DragFlag != 2) {
        state.drag.DragFlag = 0;
        return Outcome::Refusal();
    }
    return ExportCPMFile(state, selectedLbRow);
}

void LstFiles_DblClick(AppState& state, int row) {
    const auto& rows = state.view.LstFiles;
    if (state.disk.IsOpen() || row < 0 || row >= static_cast<int>(rows.size())) return;
    DisplayCPMFiles(state, rows[static_cast<std::size_t>(row)]);
}

}  // namespace morvane
