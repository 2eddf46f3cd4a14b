#pragma once
// From the designer's inputs to the image size, step by step as the window shows it: the data
// bytes, the tracks they need, rounded up, the reserved tracks, the total, the true image size and
// the number of 128-byte logical sectors. Neither the directory blocks nor the check size enter it:
// the directory lies inside the blocks.
#include <cstdint>
#include <optional>
#include <string>

#include "core/designer/design_inputs.h"

namespace morvane {

// Shown in place of a byte or track count that leaves the signed 32-bit range.
inline constexpr const char* kOverflowText = "Overflow";

// The derivation labels, in the order they are computed. The value texts begin with a blank.
struct DerivedSizes {
    std::string dataBytesLine;    // "Bytes for Data Tracks = 243 X 1024 ="
    std::string dataBytes;        // " 248,832"
    std::string tracksNeeded;     // " 74.769230769": the quotient's decimal text cut to 12 characters
    std::string tracksRoundedUp;  // " 75"
    std::string reservedTracks;   // " 2"
    std::string totalTracks;      // " 77"
    std::string trueSizeLine;     // "True Disk Size =  77 X 26 X 128 ="
    std::string trueSize;         // " 256,256": also the new file size text
    std::string logicalSectors;   // " 2002"
    bool tooBig = false;          // "TOO BIG": more than 65536 logical sectors, or a size beyond the range
    bool operator==(const DerivedSizes&) const = default;
};

// Each step reads the text an earlier step has just written, as the labels do: the tracks needed
// are read back after their 12-character cut, a count of "" or " Div/0" reads as 0. No sectors per
// track gives " Div/0" and 0 tracks. separator: the locale's thousands separator.
DerivedSizes DeriveSizes(const DesignInputs& inputs, const std::string& separator);

// The image size a file size text asks for (thousands separators allowed, the rest read as typed
// numbers are); none when it shows the overflow text or a number beyond the signed 32-bit range.
std::optional<std::int32_t> ImageSizeOf(const std::string& fileSizeText, const std::string& separator);

// The refusal shown for a size that ImageSizeOf cannot give, and the title of every file size refusal.
inline constexpr const char* kSizeTooLargeText =
    "The file size is too large: an image holds at most 2,147,483,647 bytes.";
inline constexpr const char* kFileSizeTitle = "File Size";

}  // namespace morvane
