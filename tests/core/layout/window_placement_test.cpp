/*
 * Checks PlaceBeside, which gives the top-left pixel for a window of kWidth by kHeight beside a
 * main window's rectangle on a given screen rectangle. Each row names the main window, the screen
 * and the expected point; where the window fits the screen, the result must also lie wholly on it.
 */
#include "core/layout/window_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

// The designer window's outer size: 452 x 638 pixels of client area and a frame of 8 x 30.
constexpr int kWidth = 460;
constexpr int kHeight = 668;
constexpr PixelRect kScreen{0, 0, 1280, 1024};

struct Placement {
    const char* name;
    PixelRect main;
    PixelRect screen;
    PixelPoint placed;
};

class PlaceBesideTest : public ::testing::TestWithParam<Placement> {};

TEST_P(PlaceBesideTest, TheWindowLiesWhollyOnTheScreenBesideTheMainWindow) {
    const Placement& p = GetParam();
    const PixelPoint at = PlaceBeside(p.main, kWidth, kHeight, p.screen);
    EXPECT_EQ(at, p.placed) << at.x << ", " << at.y;
    // In the last row the window is larger than the screen, so only its exact point is checked.
    if (kWidth <= p.screen.width && kHeight <= p.screen.height) {
        EXPECT_GE(at.x, p.screen.left);
        EXPECT_GE(at.y, p.screen.top);
        EXPECT_LE(at.x + kWidth, p.screen.left + p.screen.width);
        EXPECT_LE(at.y + kHeight, p.screen.top + p.screen.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PlaceBesideTest,
    ::testing::Values(Placement{"RoomOnTheRight", {10, 20, 600, 500}, kScreen, {610, 20}},
                      // The main window at its designed size on a 1280-pixel screen: no room either side.
                      Placement{"DesignedSizeOnA1280Screen", {0, 0, 867, 652}, kScreen, {820, 0}},
                      Placement{"MaximisedMainWindow", {0, 0, 1280, 1024}, kScreen, {820, 0}},
                      Placement{"RoomOnlyOnTheLeft", {700, 100, 500, 400}, kScreen, {240, 100}},
                      Placement{"MainLowOnTheScreen", {0, 700, 400, 300}, kScreen, {400, 356}},
                      Placement{"MainPartlyAboveAndLeftOfTheScreen", {-300, -50, 867, 652}, kScreen, {567, 0}},
                      Placement{"SecondScreenToTheRight", {1300, 50, 867, 652}, {1280, 0, 1920, 1080}, {2167, 50}},
                      Placement{"SecondScreenMaximised", {1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}, {2740, 0}},
                      Placement{"ScreenSmallerThanTheWindow", {0, 0, 300, 200}, {0, 0, 400, 300}, {0, 0}}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
