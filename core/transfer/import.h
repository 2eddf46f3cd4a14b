#pragma once
#include <string>

#include "core/result.h"
#include "core/state.h"

namespace morvane {

// Copies the host file hostFolder + hostName into the open image as a CP/M file, in the user area
// and with the attributes of importAttributes. Every check runs before the first write; a file of the
// same name is replaced only when the new one fits.
Outcome ImportHostFile(AppState& state, const std::string& hostName);

// The checks of ImportHostFile that hold for every file alike: an image open and writable, a directory
// the guard lets writes into (which may ask), a disk type whose entries can hold a file. A refusal is
// shown; several files dropped at once are checked so once, before the first.
bool ImageTakesFiles(AppState& state);

}  // namespace morvane
