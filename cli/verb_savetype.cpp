// savetype DESCRIPTION [options]: the designed type appended to the catalogue in use, as the designer
// window's "Save Disk Type" does.
#include <iostream>

#include "cli/cli.h"
#include "cli/design_options.h"
#include "core/catalogue/catalogue_file.h"
#include "core/designer/designer.h"
#include "core/designer/saved_types.h"

namespace morvane::cli {

int VerbSavetype(AppState& state, const Options&, const Args& args) {
    std::string error;
    const auto parsed = ParseDesignArguments(args, error);
    if (parsed && parsed->help) {
        std::cout << "usage: morvane-cli [--folder DIR] savetype DESCRIPTION " << kDesignOptions << "\n"
                  << "Appends the designed type, described by DESCRIPTION, to the catalogue in use (the one\n"
                     "\"morvane-cli types\" names) and prints where it went. A catalogue that cannot be written is\n"
                     "copied, with the new type, to the user's own catalogue. Refused for a type without an extent\n"
                     "mask (\"XX\") and for an image size the catalogue already holds.\n"
                  << DesignOptionsHelp();
        return kExitDone;
    }
    if (!parsed || parsed->words.size() != 1) return DesignUsageError("savetype", "DESCRIPTION", error);
    ReadCatalogue(state);
    Designer designer;
    designer.SetInputs(state, parsed->inputs);
    if (parsed->size) designer.SetFileSize(state, *parsed->size);
    const Outcome saved = SaveDesignedType(state, parsed->inputs, designer.view().fileSize, parsed->words[0]);
    if (saved.done()) std::cout << "Saved in " << state.catalogue.path << "\n";
    return ExitCode(saved);
}

}  // namespace morvane::cli
