#pragma once
#include <string>
#include <vector>

namespace morvane {

// The disk type catalogue in memory. Each entry is held as its normalised text
// (size and DPB digits most significant byte first, then the description).
struct Catalogue {
    std::vector<std::string> DiskTypes;  // entries 1..DiskTypeCount(); element 0 is unused
    std::string CatalogFileName;         // where the last search found (or would create) the file

    int DiskTypeCount() const { return DiskTypes.empty() ? 0 : static_cast<int>(DiskTypes.size()) - 1; }
};

}  // namespace morvane
