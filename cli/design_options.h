#pragma once
// The designer's inputs on the command line, shared by design, create and savetype: each option sets
// one input of the designer window; what is not given keeps the window's design defaults.
#include <optional>
#include <string>

#include "cli/cli.h"
#include "core/designer/design_inputs.h"

namespace CLI {
class App;
}

namespace morvane::cli {

struct DesignArguments {
    DesignInputs inputs;
    std::optional<std::string> size;  // --size: a file size typed over the computed one
};

// Adds --spt, --block, --blocks, --dirblocks, --cks, --off and --size to the verb; the list options
// take only the values their lists hold.
void AddDesignOptions(CLI::App& verb, DesignArguments& args);

}  // namespace morvane::cli
