#include "core/layout/main_layout.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// The controls the pass must never touch.
void ExpectFixedControlsAtDesign(const MainControls& c) {
    const MainControls d = DesignLayout();
    EXPECT_EQ(c.Drive1, d.Drive1);
    EXPECT_EQ(c.ChkValidate, d.ChkValidate);
    EXPECT_EQ(c.Dir1, d.Dir1);
    EXPECT_EQ(c.CmdNew, d.CmdNew);
    EXPECT_EQ(c.CmdDPB, d.CmdDPB);
    EXPECT_EQ(c.HSkew, d.HSkew);
    EXPECT_EQ(c.TSkew, d.TSkew);
    EXPECT_EQ(c.CmdSkew, d.CmdSkew);
    EXPECT_EQ((TwipRect{c.LstFiles.Left, c.LstFiles.Top, c.LstFiles.Width, 0}), (TwipRect{0, 4135, 3615, 0}));
}

TEST(MainLayout, AtTheMinimumSizeAndBelowIt) {
    // Sizes below the minimum snap to it, each direction on its own.
    const struct {
        int w, h, expectW, expectH;
    } sizes[] = {
        {8500, 8200, 8500, 8200},
        {100, 100, 8500, 8200},
        {0, 8199, 8500, 8200},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.w);
        const LayoutResult r = LayoutPass(s.w, s.h, DesignLayout());
        EXPECT_EQ(r.Width, s.expectW);
        EXPECT_EQ(r.Height, s.expectH);
        const MainControls& c = r.controls;
        EXPECT_EQ(c.LStatus, (TwipRect{3840, 7400, 4440, 255}));
        EXPECT_EQ(c.LB, (TwipRect{3720, 960, 4440, 6440}));
        EXPECT_EQ(c.LstFiles.Height, 3511);
        EXPECT_EQ(c.CmdClose, (TwipRect{7805, 480, 375, 375}));
        EXPECT_EQ(c.L1, (TwipRect{3720, 480, 3985, 375}));
        EXPECT_EQ(c.Image1, (TwipRect{7655, 0, 525, 555}));
        EXPECT_EQ(c.CmdMap, (TwipRect{6340, 0, 1215, 375}));
        ExpectFixedControlsAtDesign(c);
    }
    const LayoutResult tall = LayoutPass(9000, 100, DesignLayout());
    EXPECT_EQ(tall.Width, 9000);
    EXPECT_EQ(tall.Height, 8200);
}

TEST(MainLayout, AWiderWindowStretchesTheImageSideOnly) {
    const LayoutResult r = LayoutPass(12000, 9000, DesignLayout());
    EXPECT_EQ(r.Width, 12000);
    EXPECT_EQ(r.Height, 9000);
    const MainControls& c = r.controls;
    EXPECT_EQ(c.LStatus, (TwipRect{3840, 8200, 7940, 255}));
    EXPECT_EQ(c.LB, (TwipRect{3720, 960, 7940, 7240}));
    EXPECT_EQ(c.LstFiles.Height, 4311);
    EXPECT_EQ(c.CmdClose.Left, 11305);
    EXPECT_EQ(c.L1.Width, 7485);
    EXPECT_EQ(c.Image1.Left, 11155);
    EXPECT_EQ(c.CmdMap.Left, 9840);
    ExpectFixedControlsAtDesign(c);

    // The pass depends only on the size, so a nested pass at the same size changes nothing.
    EXPECT_EQ(LayoutPass(12000, 9000, c).controls, c);
    EXPECT_EQ(LayoutPass(8500, 8200, c).controls, LayoutPass(8500, 8200, DesignLayout()).controls);
}

}  // namespace
}  // namespace morvane
