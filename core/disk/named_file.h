#pragma once
// Finding a listed file of the open image by the name (and perhaps the user number) a user types.
#include <optional>
#include <string>
#include <vector>

#include "core/disk/open_disk.h"

namespace morvane {

// The file a typed name means: its image-list row, or no row and the reason.
struct NamedFile {
    // The file's place in the listing (from 0; its image-list row); none when the name is missing or ambiguous.
    std::optional<int> row;
    std::vector<int> users;  // a name in several user areas with no user given: those areas, ascending
};

// The exact listed name first, then the name in any case, with or without the point of a name that
// has no type ("FOO" finds "FOO."). With a user number only that user area counts; without one, a
// name found in exactly one user area means that file, and a name found in several means none.
NamedFile FindListedFile(const OpenDisk& disk, const std::string& name, std::optional<int> user);

}  // namespace morvane
