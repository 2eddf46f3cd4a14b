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

// The tracks the data needs as the window shows them: the quotient's decimal text cut to 12
// characters. Rounding up reads that cut text back, so a fraction the cut leaves out is not rounded
// up (100.0000000001 tracks give 100).
struct TracksNeeded {
    std::string shown;           // "74.769230769"
    std::int64_t roundedUp = 0;  // 75
    bool operator==(const TracksNeeded&) const = default;
};
TracksNeeded TracksNeededAsShown(double quotient);

// The derivation's numbers. A count beyond the signed 32-bit range is none: its label shows
// kOverflowText, and so does every later count made from it.
struct SizeNumbers {
    std::optional<std::int64_t> dataBytes{};        // blocks x block size, rounded half away from zero
    std::optional<TracksNeeded> tracksNeeded{};     // none without sectors per track, or with dataBytes none
    std::optional<std::int64_t> tracksRoundedUp{};  // 0 without sectors per track
    std::int64_t reservedTracks = 0;
    std::optional<std::int64_t> totalTracks{};
    std::optional<std::int64_t> logicalSectors{};  // total tracks x SPT
    std::optional<std::int64_t> imageBytes{};      // logical sectors x 128: the new file size
    bool tooBig = false;                           // more than 65536 logical sectors, or a size beyond the range
    bool operator==(const SizeNumbers&) const = default;
};
SizeNumbers DeriveSizeNumbers(const DesignInputs& inputs);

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

// The labels of the numbers: counts in "#,#" (blank for 0) or plain decimal text as each label
// writes them, kOverflowText for a count beyond the range, " Div/0" for the tracks needed without
// sectors per track. separator: the locale's thousands separator.
DerivedSizes SizeLabels(const DesignInputs& inputs, const SizeNumbers& numbers, const std::string& separator);
// SizeLabels of DeriveSizeNumbers.
DerivedSizes DeriveSizes(const DesignInputs& inputs, const std::string& separator);

// The file size box's number, read once from its text (computed or typed).
struct FileSize {
    // The text's number: separators removed, rounded half to even, held to the signed 32-bit range; the
    // overflow text reads 0. The type code and the catalogue look-up take it.
    std::int32_t value = 0;
    // The image size the text asks for; none when it shows the overflow text or a number beyond the range.
    std::optional<std::int32_t> imageBytes{};
    bool operator==(const FileSize&) const = default;
};
// A file size text (thousands separators allowed, the rest read as typed numbers are).
FileSize FileSizeOfText(const std::string& fileSizeText, const std::string& separator);
// The file size the derivation gives: its true size, without reading a label.
FileSize FileSizeOfNumbers(const SizeNumbers& numbers);

// The image size a file size text asks for: FileSizeOfText's imageBytes.
std::optional<std::int32_t> ImageSizeOf(const std::string& fileSizeText, const std::string& separator);

// The refusal shown for a size that ImageSizeOf cannot give, and the title of every file size refusal.
inline constexpr const char* kSizeTooLargeText =
    "The file size is too large: an image holds at most 2,147,483,647 bytes.";
inline constexpr const char* kFileSizeTitle = "File Size";

}  // namespace morvane
