#pragma once
// The six inputs of the new-disk designer: four lists and two typed boxes, held as the window holds
// them (list positions, typed texts); ValuesOf gives the numbers the designer computes with.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

enum class DesignList { SectorsPerTrack, BlockSize, DirectoryBlocks, ReservedTracks };

// A list position; -1 is a list without a selection.
inline constexpr int kNoSelection = -1;

struct DesignInputs {
    int sectorsPerTrackPosition = 18;  // "26"
    int blockSizePosition = 0;         // "1024": the block size is 1024 << position
    std::string blocksText = "243";    // blocks on the disk (DSM + 1), as typed
    int directoryBlocksPosition = 1;   // "2"
    std::string checkSizeText = "16";  // CKS, as typed
    int reservedTracksPosition = 2;    // "2"
    bool operator==(const DesignInputs&) const = default;
};

// The items of a list, in order: sectors per track "8" to "256", block sizes "1024" to "16384",
// directory blocks "1" to "16", reserved tracks "0" to "15".
std::vector<std::string> ListItems(DesignList list);
// The text a list shows at the position; "" without a selection or outside the list.
std::string ListText(DesignList list, int position);
// The position at which the list shows the value; kNoSelection when it holds no such item.
int ListPosition(DesignList list, std::int64_t value);
// The value a list shows at the position; 0 without a selection or outside the list, as its empty
// text reads.
std::int64_t ListValue(DesignList list, int position);

// The inputs as the numbers the designer computes with: each list's value, each typed box's leading
// number (0 when there is none, as the window reads typed numbers).
struct DesignValues {
    std::int64_t sectorsPerTrack = 0, blockSize = 0, directoryBlocks = 0, reservedTracks = 0;
    double blocks = 0;     // blocks on the disk (DSM + 1)
    double checkSize = 0;  // CKS
};
DesignValues ValuesOf(const DesignInputs& inputs);

// What the block count and check size boxes let through as typed: a blank is refused in an empty
// (or all-blank) box, and every character but backspace (code 8) once the trimmed text has 5.
bool AcceptsTypedCharacter(std::string_view currentText, char32_t typed);

}  // namespace morvane
