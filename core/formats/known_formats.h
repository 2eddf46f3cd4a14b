#pragma once
// The disk formats Morvane knows: the definitions files read in order, the earlier file winning a name.
#include <string>
#include <vector>

#include "core/formats/diskdefs.h"
#include "core/state.h"

namespace morvane {

// diskdefs in the host folder, in the user's own folder, the one Morvane ships (the program's folder,
// else the installed data folder), and the system's cpmtools definitions.
std::vector<std::string> DiskDefinitionFilesFor(const AppState& state);

// Reads them into state.knownFormats; the definitions Morvane cannot use are returned.
std::vector<FormatProblem> ReadKnownFormats(AppState& state);

// The known format of that name (names match exactly, as cpmtools matches them); null for none.
const DiskFormat* FindKnownFormat(const AppState& state, const std::string& name);

}  // namespace morvane
