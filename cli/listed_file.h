#pragma once
// Naming a CP/M file of the open image on the command line: NAME [--user N].
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "core/session.h"

namespace morvane::cli {

// IMAGE NAME [--user N], the arguments of the verbs that name a file of the image.
struct FileArguments {
    std::string image, name;
    std::optional<int> user;
};
void AddFileArguments(CLI::App& verb, FileArguments& args);

// The image-list row of the file NAME names; -1 after printing why when it is missing or stands in
// several user areas and no user was given.
int ListedRowOrReport(const Session& state, const std::string& name, std::optional<int> user);

}  // namespace morvane::cli
