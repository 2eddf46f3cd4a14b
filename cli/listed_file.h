#pragma once
// Naming a CP/M file of the open image on the command line: NAME [--user N].
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "core/disk/listing.h"
#include "core/session.h"

namespace morvane::cli {

// IMAGE NAME [--user N], the arguments of the verbs that name a file of the image.
struct FileArguments {
    std::string image, name;
    std::optional<int> user;
    bool exact = false;  // --exact, where the verb has it
};
void AddFileArguments(CLI::App& verb, FileArguments& args);

// --exact, for the verbs that change a file: a name standing for files that differ only in case means
// the one it is byte for byte.
void AddExactFlag(CLI::App& verb, bool& exact);

// The row (in the listing) of the file NAME names; -1 after printing why when it is missing, stands in
// several user areas and no user was given, or finds files that differ only in case: of those,
// `exact` takes the one NAME is byte for byte (get and cat always do, the others with --exact).
int ListedRowOrReport(const Session& state, const Listing& listing, const std::string& name, std::optional<int> user,
                      bool exact);

}  // namespace morvane::cli
