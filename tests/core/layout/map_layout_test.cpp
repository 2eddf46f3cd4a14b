#include "core/layout/map_layout.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(MapLayout, TextBoxFollowsTheWindowAndKeepsItsLastValidSize) {
    const TwipRect design = kMapTextDesign;
    EXPECT_EQ(MapTextBox(11295 + 120, 5865 + 450, design), (TwipRect{0, 0, 11215, 5715}));
    const TwipRect small = MapTextBox(1000, 1000, design);
    EXPECT_EQ(small, (TwipRect{0, 0, 800, 400}));
    EXPECT_EQ(MapTextBox(201, 601, small), (TwipRect{0, 0, 1, 1}));
    // Too narrow, too low or minimised (nothing left): the last valid size stays.
    EXPECT_EQ(MapTextBox(200, 5000, small), small);
    EXPECT_EQ(MapTextBox(5000, 600, small), small);
    EXPECT_EQ(MapTextBox(0, 0, small), small);
}

}  // namespace
}  // namespace morvane
