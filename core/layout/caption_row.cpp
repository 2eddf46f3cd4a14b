/*
 * Splits the caption line's rectangle between a shortened caption and a button flush against its
 * right end.
 */
#include "core/layout/caption_row.h"

#include <algorithm>

namespace morvane {

CaptionRow MakeRoomOnCaptionRow(const TwipRect& captionLine, int buttonWidth) {
    const int right = captionLine.Left + captionLine.Width;
    TwipRect shortened = captionLine;
    // Example: 7575 - 1815 - 60 leaves a caption 5700 twips wide.
    shortened.Width = std::max(0, captionLine.Width - buttonWidth - 60);
    return {shortened, {right - buttonWidth, captionLine.Top, buttonWidth, captionLine.Height}};
}

}  // namespace morvane
