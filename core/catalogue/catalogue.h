#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

// Something wrong in a catalogue line, found once when the line was decoded. The decoder tells no
// one: whoever uses the field it concerns shows text and title, at the moment the user would expect.
struct CatalogueProblem {
    int line = 0;  // the line of its catalogue file, from 1
    std::string text, title;
    bool operator==(const CatalogueProblem&) const = default;
};

// One catalogue line decoded: a disk type's image size, Disk Parameter Block and description.
struct DiskType {
    std::int32_t imageSize = 0;  // signed 32-bit: 8 digits from 8 up give a negative size, which no file has
    std::int32_t SPT = 0;        // signed 16-bit
    std::int32_t BSH = 0, BLM = 0, EXM = 0;  // 0..255
    std::int32_t DSM = 0, DRM = 0;           // unsigned 16-bit
    std::int32_t dirBlocks = 0;              // leading one bits of AL0/AL1, counting valid digits only
    std::int32_t CKS = 0;                    // unsigned 16-bit
    std::int32_t OFF = 0;                    // signed 16-bit
    std::string description{};               // the raw bytes of the file; the window decides how to show them
    int line = 0;                            // the line of its catalogue file, from 1; 0 for a line decoded alone
    // One per AL0/AL1 digit that is no part of a bitmap: told each time the type's directory blocks
    // are taken (opening an image as the type, loading it into the designer).
    std::vector<CatalogueProblem> directoryProblems{};
    bool operator==(const DiskType&) const = default;
};

// The disk type catalogue in memory: its entry lines decoded, in file order.
struct Catalogue {
    std::vector<DiskType> types;  // entry i (1..Count()) is types[i - 1]
    std::string path;             // the catalogue in use: where the last search found (or would create) it
    std::string userPath;         // the user's own catalogue whose lines follow path's; "" when none was read

    int Count() const { return static_cast<int>(types.size()); }
    // Entry i (1..Count()); an index outside the catalogue gives a type of zeros and no description.
    const DiskType& Type(int i) const {
        static const DiskType kNone{};
        return i >= 1 && i <= Count() ? types[static_cast<std::size_t>(i - 1)] : kNone;
    }
};

}  // namespace morvane
