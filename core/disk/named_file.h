#pragma once
// Finding a listed file by the name (and perhaps the user number) a user types.
#include <optional>
#include <string>
#include <vector>

#include "core/disk/open_disk.h"

namespace morvane {

// The file a typed name means: its image-list row, or no row and the reason.
struct NamedFile {
    // The file's place in the listing (from 0; its image-list row): the one file the name finds, or of
    // twins the one it is byte for byte; none when the name is missing, in several user areas, or finds
    // twins none of which it is.
    std::optional<int> row;
    std::vector<int> users;  // a name in several user areas with no user given: those areas, ascending
    // Files of one user area whose names differ only in case, all found by the name: their rows in
    // listing order; empty when the name finds one file.
    std::vector<int> twins;
};

// The name in any case, with or without the point of a name that has no type ("FOO" finds "FOO.").
// With a user number only that user area counts; without one, a name found in exactly one user area
// means that area (and so does a name found byte for byte in exactly one), a name found in several
// means none. Within the area one file found is that file; several are twins (`twins`).
NamedFile FindListedFile(const std::vector<ListedFile>& files, const std::string& name, std::optional<int> user);

}  // namespace morvane
