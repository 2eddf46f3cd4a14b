/*
 * Checks LayoutPass, which takes a window size in twips and a set of control rectangles and
 * returns the size it settled on and the controls placed for it. Sizes below 8500 by 8200 snap up
 * to it, each direction on its own. Above it only the status line, image list, host list's height
 * and the top-row controls at the right move or grow. ExpectFixedControlsAtDesign holds every
 * other control at DesignLayout's values.
 */
#include "core/layout/main_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "support/row_name.h"

namespace morvane {
namespace {

// The controls the pass must never touch.
void ExpectFixedControlsAtDesign(const MainControls& c) {
    const MainControls d = DesignLayout();
    EXPECT_EQ(c.driveList, d.driveList);
    EXPECT_EQ(c.filterBox, d.filterBox);
    EXPECT_EQ(c.folderList, d.folderList);
    EXPECT_EQ(c.newDiskButton, d.newDiskButton);
    EXPECT_EQ(c.dpbButton, d.dpbButton);
    EXPECT_EQ(c.skewScrollBar, d.skewScrollBar);
    EXPECT_EQ(c.skewValueBox, d.skewValueBox);
    EXPECT_EQ(c.saveSkewedButton, d.saveSkewedButton);
    // Only the host list's height may change, so its other three fields are compared with the
    // height zeroed.
    EXPECT_EQ((TwipRect{c.hostList.Left, c.hostList.Top, c.hostList.Width, 0}), (TwipRect{0, 4135, 3615, 0}));
}

struct WindowSize {
    std::string name;
    int w, h, expectW, expectH;
};

class MainLayoutAtTheMinimum : public ::testing::TestWithParam<WindowSize> {};

// Sizes below the minimum snap to it, each direction on its own.
TEST_P(MainLayoutAtTheMinimum, SizeAndBelowIt) {
    const WindowSize& s = GetParam();
    const LayoutResult r = LayoutPass(s.w, s.h, DesignLayout());
    EXPECT_EQ(r.Width, s.expectW);
    EXPECT_EQ(r.Height, s.expectH);
    const MainControls& c = r.controls;
    EXPECT_EQ(c.statusLine, (TwipRect{3840, 7400, 4440, 255}));
    EXPECT_EQ(c.imageList, (TwipRect{3720, 960, 4440, 6440}));
    EXPECT_EQ(c.hostList.Height, 3511);
    EXPECT_EQ(c.closeButton, (TwipRect{7805, 480, 375, 375}));
    EXPECT_EQ(c.captionLine, (TwipRect{3720, 480, 2425, 375}));
    EXPECT_EQ(c.formatPicker, (TwipRect{6205, 480, 1500, 375}));
    EXPECT_EQ(c.wasteBin, (TwipRect{7655, 0, 525, 555}));
    EXPECT_EQ(c.mapButton, (TwipRect{6340, 0, 1215, 375}));
    ExpectFixedControlsAtDesign(c);
}

INSTANTIATE_TEST_SUITE_P(MainLayout, MainLayoutAtTheMinimum,
                         ::testing::Values(WindowSize{"TheMinimum", 8500, 8200, 8500, 8200},
                                           WindowSize{"BelowItBothWays", 100, 100, 8500, 8200},
                                           WindowSize{"NoWidthAndJustShort", 0, 8199, 8500, 8200}),
                         testing::NameOfRow{});

TEST(MainLayout, AWideShortWindowSnapsItsHeightOnly) {
    const LayoutResult tall = LayoutPass(9000, 100, DesignLayout());
    EXPECT_EQ(tall.Width, 9000);
    EXPECT_EQ(tall.Height, 8200);
}

TEST(MainLayout, AWiderWindowStretchesTheImageSideOnly) {
    const LayoutResult r = LayoutPass(12000, 9000, DesignLayout());
    EXPECT_EQ(r.Width, 12000);
    EXPECT_EQ(r.Height, 9000);
    const MainControls& c = r.controls;
    // 3500 wider and 800 taller than the minimum: the status line's width is 4440 + 3500 = 7940,
    // its top 7400 + 800 = 8200, and the host list's height 3511 + 800 = 4311.
    EXPECT_EQ(c.statusLine, (TwipRect{3840, 8200, 7940, 255}));
    EXPECT_EQ(c.imageList, (TwipRect{3720, 960, 7940, 7240}));
    EXPECT_EQ(c.hostList.Height, 4311);
    EXPECT_EQ(c.closeButton.Left, 11305);
    EXPECT_EQ(c.captionLine.Width, 4930);
    EXPECT_EQ(c.formatPicker, (TwipRect{8710, 480, 2495, 375}));
    EXPECT_EQ(c.wasteBin.Left, 11155);
    EXPECT_EQ(c.mapButton.Left, 9840);
    ExpectFixedControlsAtDesign(c);
    // Far wider, the picker stops growing and the caption line takes the rest.
    const MainControls wide = LayoutPass(40000, 9000, DesignLayout()).controls;
    // 31500 wider than the minimum, the picker stops at 3000, so the caption line gets 2425 +
    // 31500 − 1500 = 32425.
    EXPECT_EQ(wide.formatPicker, (TwipRect{36205, 480, 3000, 375}));
    EXPECT_EQ(wide.captionLine.Width, 32425);

    // The pass depends only on the size, so a nested pass at the same size changes nothing.
    EXPECT_EQ(LayoutPass(12000, 9000, c).controls, c);
    // Stretched controls passed back at the minimum give the same result as the design.
    EXPECT_EQ(LayoutPass(8500, 8200, c).controls, LayoutPass(8500, 8200, DesignLayout()).controls);
}

}  // namespace
}  // namespace morvane
