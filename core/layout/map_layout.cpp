/*
 * Sizes the Map window's text box to the window, keeping its corner; a window too small keeps the
 * old box.
 */
#include "core/layout/map_layout.h"

namespace morvane {

TwipRect MapTextBox(int outerWidth, int outerHeight, const TwipRect& current) {
    const int width = outerWidth - 200;
    const int height = outerHeight - 600;
    if (width <= 0 || height <= 0) return current;
    return {current.Left, current.Top, width, height};
}

}  // namespace morvane
