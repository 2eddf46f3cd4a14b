#include "core/layout/window_placement.h"

#include <algorithm>

namespace morvane {

namespace {

// start, moved just enough to bring [start, start + length) inside [low, low + room); low itself when
// it cannot fit.
int Inside(int start, int length, int low, int room) { return std::max(low, std::min(start, low + room - length)); }

}  // namespace

PixelPoint PlaceBeside(const PixelRect& main, int width, int height, const PixelRect& screen) {
    const int screenRight = screen.left + screen.width;
    const int right = main.left + main.width;
    const int left = main.left - width;
    int x = 0;
    if (right + width <= screenRight && right >= screen.left)
        x = right;
    else if (left >= screen.left && left + width <= screenRight)
        x = left;
    else
        x = Inside(screenRight - width, width, screen.left, screen.width);
    return {x, Inside(main.top, height, screen.top, screen.height)};
}

}  // namespace morvane
