#pragma once
// Finding a CP/M file of the open image by the name a user types.
#include <string>

#include "core/state.h"

namespace morvane::cli {

// The image-list row of the listed file NAME: the exact listed name first, then the name in any
// case, with or without the point of a name that has no type ("FOO" finds "FOO."). -1 for none.
int ListedRow(const AppState& state, const std::string& name);

}  // namespace morvane::cli
