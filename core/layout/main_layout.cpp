/*
 * Gives the designed rectangles of the main window's controls, and recomputes the sizes and
 * right-edge positions that follow the outer window size. LayoutPass starts from the current
 * rectangles, so every field it does not set keeps its designed or previous value.
 */
#include "core/layout/main_layout.h"

#include <algorithm>

namespace morvane {

MainControls DesignLayout() {
    MainControls c{};
    c.driveList = {0, 0, 3375, 315};
    c.filterBox = {3360, 0, 735, 375};
    c.folderList = {0, 360, 3615, 3690};
    c.hostList = {0, 4135, 3615, 5820};
    c.newDiskButton = {4200, 0, 1215, 375};
    c.dpbButton = {5400, 0, 1215, 375};
    c.skewScrollBar = {6840, 120, 855, 255};
    c.skewValueBox = {7080, 120, 375, 285};
    c.saveSkewedButton = {7800, 0, 1215, 375};
    c.mapButton = {10080, 0, 1215, 375};
    c.wasteBin = {11280, 0, 525, 555};
    c.closeButton = {11280, 480, 375, 375};
    c.captionLine = {3720, 480, 7575, 375};
    c.formatPicker = {9380, 480, 2830, 375};
    c.imageList = {3720, 960, 7935, 9420};
    c.statusLine = {3840, 10560, 7335, 255};
    return c;
}

LayoutResult LayoutPass(int outerWidth, int outerHeight, const MainControls& current) {
    // Example at the minimum width of 8500: the close button's left edge is 8500 - 375 - 320 =
    // 7805, the room is 7805 - 3720 - 100 = 3985, and the picker is clamp(1328, 1500, 3000) =
    // 1500. That leaves the caption 3985 - 1500 - 60 = 2425 wide, with the picker's left edge at
    // 6205.
    const int w = std::max(outerWidth, kMinOuterWidth);
    const int h = std::max(outerHeight, kMinOuterHeight);
    MainControls c = current;
    // Each step uses the values the steps before it set; the margins are in twips.
    c.statusLine.Width = w - c.imageList.Left - 340;
    // The status line's top must be set before the image list's height, which is measured down to
    // it.
    c.statusLine.Top = h - 800;
    c.imageList.Width = w - c.imageList.Left - 340;
    c.imageList.Height = c.statusLine.Top - c.imageList.Top;
    c.hostList.Height = h - c.hostList.Top - 554;
    // The close button has to be placed before the caption room is computed from its left edge.
    c.closeButton.Left = w - c.closeButton.Width - 320;
    // The caption line and the format picker share the room left of the close button.
    const int room = c.closeButton.Left - c.captionLine.Left - 100;
    c.formatPicker.Width = std::clamp(room / 3, 1500, 3000);
    c.captionLine.Width = room - c.formatPicker.Width - 60;
    c.formatPicker.Left = c.captionLine.Left + c.captionLine.Width + 60;
    c.wasteBin.Left = w - c.wasteBin.Width - 320;
    // The map button is placed after the waste bin because it sits 100 twips to the bin's left.
    c.mapButton.Left = c.wasteBin.Left - c.mapButton.Width - 100;
    return {w, h, c};
}

}  // namespace morvane
