#pragma once
// Designed rectangles in twips (15 to a pixel at 96 dots per inch) placed on the screen.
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

// Edges are rounded, not sizes, so controls that touch in twips touch on the screen.
inline QRect TwipsToPixelRect(const TwipRect& r) {
    const int left = TwipsToPixels(r.Left);
    const int top = TwipsToPixels(r.Top);
    return {left, top, TwipsToPixels(r.Left + r.Width) - left, TwipsToPixels(r.Top + r.Height) - top};
}

}  // namespace morvane
