#pragma once
#include <string>
#include <vector>

namespace morvane {

// The disk type catalogue in memory. Each entry is held as its normalised text
// (size and DPB digits most significant byte first, then the description).
struct Catalogue {
    std::vector<std::string> entries;  // entries 1..Count(); element 0 is unused
    std::string path;                  // the catalogue in use: where the last search found (or would create) it
    std::string userPath;              // the user's own catalogue whose lines follow path's; "" when none was read

    int Count() const { return entries.empty() ? 0 : static_cast<int>(entries.size()) - 1; }
};

}  // namespace morvane
