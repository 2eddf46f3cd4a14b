#pragma once
// The designer's inputs on the command line, shared by design, create and savetype: each option sets
// one input of the designer window; what is not given keeps the window's design defaults.
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/designer/design_inputs.h"

namespace morvane::cli {

inline constexpr const char* kDesignOptions =
    "[--spt N] [--block BYTES] [--blocks N] [--dirblocks N] [--cks N] [--off N] [--size TEXT]";

struct DesignArguments {
    DesignInputs inputs;
    std::optional<std::string> size;  // --size: a file size typed over the computed one
    std::vector<std::string> words;   // the arguments that are not options, in order
    bool help = false;
};

// The options and the other words; nullopt, with the reason in error, for a wrong option or value.
std::optional<DesignArguments> ParseDesignArguments(const Args& args, std::string& error);

// One line per option, for a verb's --help.
const char* DesignOptionsHelp();

// Prints the reason and the verb's usage to stderr; returns kExitUsage.
int DesignUsageError(const std::string& verb, const std::string& words, const std::string& error);

}  // namespace morvane::cli
