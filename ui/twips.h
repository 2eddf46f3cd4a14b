#pragma once
// Designed rectangles are in twips; the screen is in pixels, 15 twips to the pixel at 96 dpi.
#include <QPoint>
#include <QRect>
#include <cmath>

#include "core/layout/main_layout.h"

namespace morvane {

inline int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

inline QPoint TwipPoint(int x, int y) { return {TwipsToPixels(x), TwipsToPixels(y)}; }

// Edges are rounded, not sizes, so controls that touch in twips touch on the screen.
inline QRect TwipRectToPixels(int left, int top, int width, int height) {
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    return {x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y};
}

}  // namespace morvane
