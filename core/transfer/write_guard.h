#pragma once
#include "core/state.h"

namespace morvane {

inline constexpr const char* kImplausibleWriteTitle = "Directory Check";

// Before an import or deletion: true when the directory reads like a CP/M directory at the viewing
// skew and no other skew reads it clearly better. Otherwise, as implausibleWrites says, the user is
// asked (No by default), told that nothing is written, or nothing is said and the write goes on. A
// write into a directory read at the wrong skew takes blocks other files hold.
bool DirectoryWriteAllowed(AppState& state);

}  // namespace morvane
