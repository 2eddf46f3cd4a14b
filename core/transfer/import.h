#pragma once
#include <string>

#include "core/result.h"
#include "core/state.h"

namespace morvane {

// Copies the host file hostFolder + hostName into the open image as a CP/M file, in the user area
// and with the attributes of importAttributes. Every check runs before the first write; a file of the
// same name is replaced only when the new one fits.
Outcome ImportHostFile(AppState& state, const std::string& hostName);

}  // namespace morvane
