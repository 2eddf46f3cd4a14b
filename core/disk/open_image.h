#pragma once
#include "core/state.h"

namespace morvane {

// Opens the host file of a host-list row as the open disk (row.fileName in hostFolder).
void OpenImage(AppState& state, const HostRow& row);

}  // namespace morvane
