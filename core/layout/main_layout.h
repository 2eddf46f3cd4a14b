#pragma once
// The main window's layout in twips: the designed rectangles and how they follow the window's size.
namespace morvane {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kDesignClientWidth = 12885;  // the client area as designed, in twips
inline constexpr int kDesignClientHeight = 9330;
inline constexpr int kMinOuterWidth = 8500;  // the outer (frame included) size never gets smaller
inline constexpr int kMinOuterHeight = 8200;

struct TwipRect {
    int Left, Top, Width, Height;
    bool operator==(const TwipRect&) const = default;
};

struct MainControls {
    TwipRect driveList, filterBox, folderList, hostList, newDiskButton, dpbButton, skewScrollBar, skewValueBox,
        saveSkewedButton, mapButton, wasteBin, closeButton, captionLine, formatPicker, imageList, statusLine;
    bool operator==(const MainControls&) const = default;
};

// Every control at its designed place.
MainControls DesignLayout();

struct LayoutResult {
    int Width, Height;  // the outer size after the minimum-size clamp
    MainControls controls;
};

// One layout pass for the outer window size in twips: clamps the size to the minimum, then stretches
// the image side and keeps the right-hand controls on the right edge; the format picker takes a third
// of the caption line's room (within bounds) at its right end. Everything else keeps its place.
// Minimising and layoutBusy are the caller's.
LayoutResult LayoutPass(int outerWidth, int outerHeight, const MainControls& current);

}  // namespace morvane
