#include "core/layout/main_layout.h"

#include <algorithm>

namespace morvane {

MainControls DesignLayout() {
    MainControls c{};
    c.Drive1 = {0, 0, 3375, 315};
    c.ChkValidate = {3360, 0, 735, 375};
    c.Dir1 = {0, 360, 3615, 3690};
    c.LstFiles = {0, 4135, 3615, 5820};
    c.CmdNew = {4200, 0, 1215, 375};
    c.CmdDPB = {5400, 0, 1215, 375};
    c.HSkew = {6840, 120, 855, 255};
    c.TSkew = {7080, 120, 375, 285};
    c.CmdSkew = {7800, 0, 1215, 375};
    c.CmdMap = {10080, 0, 1215, 375};
    c.Image1 = {11280, 0, 525, 555};
    c.CmdClose = {11280, 480, 375, 375};
    c.L1 = {3720, 480, 7575, 375};
    c.LB = {3720, 960, 7935, 9420};
    c.LStatus = {3840, 10560, 7335, 255};
    return c;
}

LayoutResult LayoutPass(int outerWidth, int outerHeight, const MainControls& current) {
    const int w = std::max(outerWidth, kMinOuterWidth);
    const int h = std::max(outerHeight, kMinOuterHeight);
    MainControls c = current;
    // Each step uses the values the steps before it set; the margins are in twips.
    c.LStatus.Width = w - c.LB.Left - 340;
    c.LStatus.Top = h - 800;
    c.LB.Width = w - c.LB.Left - 340;
    c.LB.Height = c.LStatus.Top - c.LB.Top;
    c.LstFiles.Height = h - c.LstFiles.Top - 554;
    c.CmdClose.Left = w - c.CmdClose.Width - 320;
    c.L1.Width = c.CmdClose.Left - c.L1.Left - 100;
    c.Image1.Left = w - c.Image1.Width - 320;
    c.CmdMap.Left = c.Image1.Left - c.CmdMap.Width - 100;
    return {w, h, c};
}

}  // namespace morvane
