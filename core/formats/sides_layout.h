#pragma once
// How a two-sided disk's tracks follow each other against their places in its image.
#include <cstdint>

namespace morvane {

// How the tracks of a two-sided disk follow each other, counted as a format counts them (every side),
// when the image holds them cylinder by cylinder, side 0 then side 1 (as a raw file and a container's
// disk in track order do): side after side within each cylinder, or out to the last cylinder on side 0
// and then back in (out and back) or out again (out out) on side 1. A definition says nothing of it;
// the libdsk geometry it names (libdsk:format) does.
enum class SidesOrder : std::uint8_t { Alternate, OutAndBack, OutOut };

struct SidesLayout {
    SidesOrder sides = SidesOrder::Alternate;
    int cylinders = 0;  // of each side; used by OutAndBack and OutOut only
    bool operator==(const SidesLayout&) const = default;
};

// Where track `track` (from 0, counting every side in the order's sequence) lies among the image's
// tracks, cylinder by cylinder. A track beyond both sides keeps its own number.
inline std::int64_t PlaceOfTrack(const SidesLayout& layout, std::int64_t track) {
    if (layout.sides == SidesOrder::Alternate || track < 0) return track;
    const std::int64_t cylinders = layout.cylinders;
    if (track < cylinders) return 2 * track;
    if (track >= 2 * cylinders) return track;
    const std::int64_t onSide1 = track - cylinders;
    return 2 * (layout.sides == SidesOrder::OutAndBack ? cylinders - 1 - onSide1 : onSide1) + 1;
}

}  // namespace morvane
