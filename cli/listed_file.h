#pragma once
// Naming a CP/M file of the open image on the command line: NAME [--user N].
#include <optional>
#include <string>

#include "cli/cli.h"
#include "core/state.h"

namespace morvane::cli {

// IMAGE NAME [--user N] (the option anywhere after the verb): false on anything else.
bool ParseImageAndFile(const Args& args, std::string& image, std::string& name, std::optional<int>& user);

// The image-list row of the file NAME names; -1 after printing why when it is missing or stands in
// several user areas and no user was given.
int ListedRowOrReport(const AppState& state, const std::string& name, std::optional<int> user);

}  // namespace morvane::cli
