#pragma once
// The text of the "Map" window: the program, where it looks, who runs it and, with an image open,
// the block map and the block and byte totals.
#include <cstdint>
#include <string>

#include "core/platform/program_version.h"
#include "core/disk/listing.h"
#include "core/session.h"

namespace morvane {

struct DiskInformation {
    ProgramVersion version;
    std::string catalogueFile;
    std::string hostFolder;
    std::string userName;
    bool imageOpen = false;
    std::string blockMap;  // one character per block: "." free, "D" directory, else used
    std::int64_t fileCount = 0;
    std::int64_t blockRecords = 0;  // 128-byte records per block
};

// What the window shows now: the build's version, the catalogue found, the host folder, the user
// name from the environment and the open disk's listing.
DiskInformation GatherDiskInformation(const Session& state, const Listing& listing);

// Four header lines, each ended by CR LF; with an image open, an empty line, the map 64 blocks to a
// line, the file count and four figure lines (blocks right-aligned to column 19, bytes to column 45),
// with no line end after the last. Byte figures are grouped with the separator.
std::string DiskInformationText(const DiskInformation& info, const std::string& thousandsSeparator);

}  // namespace morvane
