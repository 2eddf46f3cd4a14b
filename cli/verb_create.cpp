// create NAME [options]: the blank image the designer window's "Create" writes, in the host folder.
#include <iostream>

#include "cli/cli.h"
#include "cli/design_options.h"
#include "core/designer/blank_image.h"
#include "core/designer/designer.h"

namespace morvane::cli {

int VerbCreate(AppState& state, const Options&, const Args& args) {
    std::string error;
    const auto parsed = ParseDesignArguments(args, error);
    if (parsed && parsed->help) {
        std::cout << "usage: morvane-cli [--folder DIR] [--yes|--no] create NAME " << kDesignOptions << "\n"
                  << "Writes a blank image (every byte 0xE5: an empty directory) of the designed size as NAME in\n"
                     "the host folder (--folder, default the current folder). An existing file is replaced only\n"
                     "when the question \"File Exists, Overwrite File?\" is answered Yes (--yes).\n"
                  << DesignOptionsHelp();
        return kExitDone;
    }
    if (!parsed || parsed->words.size() != 1) return DesignUsageError("create", "NAME", error);
    Designer designer;
    designer.SetInputs(state, parsed->inputs);
    if (parsed->size) designer.SetFileSize(state, *parsed->size);
    const CreateOutcome created = CreateBlankImage(state, parsed->words[0], designer.view().fileSize);
    if (created.outcome.done()) std::cout << "Created " << created.path << "\n";
    return ExitCode(created.outcome);
}

}  // namespace morvane::cli
