#pragma once
// The "Map" window's layout in twips: one text box that follows the window's size.
#include "core/layout/main_layout.h"

namespace morvane {

inline constexpr int kMapClientWidth = 11295;  // the client area as designed
inline constexpr int kMapClientHeight = 5865;
inline constexpr TwipRect kMapTextDesign{0, 0, 5895, 5535};

// The text box for the window's outer size: 200 twips narrower and 600 lower than the window, at the
// top left. A window too small for a text box of positive size keeps the current one.
TwipRect MapTextBox(int outerWidth, int outerHeight, const TwipRect& current);

}  // namespace morvane
