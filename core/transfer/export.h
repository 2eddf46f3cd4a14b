#pragma once
#include "core/result.h"
#include "core/state.h"

namespace morvane {

// Copies the CP/M file of image-list row imageRow to hostFolder as whole 128-byte records up to the
// record count the row shows. The host file is written whole or not at all.
Outcome ExportImageFile(AppState& state, int imageRow);

// The host file name for a listed CP/M name: an extension-less "FOO." becomes "FOO".
std::string HostNameForCPMName(const std::string& cpmName);

// True when the name stays inside the host folder and holds no control character.
bool SafeHostName(const std::string& name);

}  // namespace morvane
