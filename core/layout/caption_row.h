#pragma once
// A button that shows on the caption line's row only for some images ("Save as raw image" while a
// container is open) takes the right end of the caption line; every other control keeps its place.
#include "core/layout/main_layout.h"

namespace morvane {

inline constexpr int kRawImageButtonWidth = 1815;  // twips: "Save as raw image" at the buttons' height

struct CaptionRow {
    TwipRect captionLine, button;
    bool operator==(const CaptionRow&) const = default;
};

// The caption line as the layout pass placed it, shortened by the button and a gap of 60 twips (never
// below no width), and the button at its right end, the caption line's top and height.
CaptionRow MakeRoomOnCaptionRow(const TwipRect& captionLine, int buttonWidth);

}  // namespace morvane
