// savetype DESCRIPTION [options]: the designed type appended to the catalogue in use, as the designer
// window's "Save Disk Type" does.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/cli.h"
#include "cli/design_options.h"
#include "core/catalogue/catalogue_file.h"
#include "core/designer/designer.h"
#include "core/designer/saved_types.h"
#include "core/session.h"

namespace morvane::cli {

namespace {

// Adds the catalogue description to the designer's inputs and optional image size.
struct SavetypeArguments : DesignArguments {
    std::string description;
};

// The catalogue is read first, so the save goes to the catalogue in use and its existing entries
// are known.
int SaveType(Session& state, const SavetypeArguments& args) {
    ReadCatalogue(state);
    Designer designer;
    // The inputs are set before any size. SetFileSize is then applied to the design those inputs
    // made.
    designer.SetInputs(state, args.inputs);
    if (args.size) designer.SetFileSize(state, *args.size);
    // The size saved is read back from the designer's view, not taken from args.size, so it is
    // whatever the designer settled on.
    const SavedTypeOutcome saved =
        SaveDesignedType(state, args.inputs, designer.view().fileSizeValue, args.description);
    // The destination is printed only on success; any refusal is carried in the exit code.
    if (saved.outcome.done()) std::cout << "Saved in " << saved.path << "\n";
    return ExitCode(saved.outcome);
}

}  // namespace

void AddSavetypeVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<SavetypeArguments>();
    CLI::App* verb = app.add_subcommand(
        "savetype",
        "Append the designed type, described by DESCRIPTION, to the catalogue in use (the one "
        "\"morvane-cli types\" names) and print where it went, as the \"New Disk File\" window's "
        "\"Save Disk Type\" does; when the catalogue in use cannot be written, the type goes into the user's "
        "own catalogue, whose types are read after those of any catalogue in use. Refused for a design the type "
        "code cannot hold (see create), a type without an extent mask (\"XX\"), an image size that is no "
        "positive multiple of 128 and one the catalogue already holds");
    verb->add_option("DESCRIPTION", args->description, "The type's description, as the catalogue shows it")->required();
    AddDesignOptions(*verb, *args);
    verb->footer(kExitCodesHelp);
    verb->callback(
        [&chosen, args] { chosen = [args](Session& state, const Options&) { return SaveType(state, *args); }; });
}

}  // namespace morvane::cli
