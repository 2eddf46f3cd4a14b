#pragma once
// Where a window of its own goes beside the main window: wholly on the screen that holds the main window.
namespace morvane {

// A window's outer rectangle (frame included) or a screen's available area, in pixels.
struct PixelRect {
    int left, top, width, height;
    bool operator==(const PixelRect&) const = default;
};

struct PixelPoint {
    int x, y;
    bool operator==(const PixelPoint&) const = default;
};

// The outer top-left corner for a window of width x height beside `main` on `screen`: against main's
// right edge when it fits there, else against its left edge, else as far right as the screen allows (over main);
// its top level with main's top unless that puts its bottom off the screen. A window larger than the
// screen starts at the screen's top-left corner, so its title bar stays on the screen.
PixelPoint PlaceBeside(const PixelRect& main, int width, int height, const PixelRect& screen);

}  // namespace morvane
