#pragma once
// The disk formats the session knows, from the diskdefs files of its host folder, the user, Morvane
// and the system (format_library.h), read again only where a file changed.
#include <string>
#include <vector>

#include "core/formats/disk_format.h"
#include "core/state.h"

namespace morvane {

// The known formats, the earlier file winning a name.
const std::vector<DiskFormat>& KnownFormats(AppState& state);

// The known format of that name (names match exactly, as cpmtools matches them); null for none.
const DiskFormat* FindKnownFormat(AppState& state, const std::string& name);

}  // namespace morvane
