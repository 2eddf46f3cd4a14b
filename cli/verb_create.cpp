// create NAME [options]: the blank image the designer window's "Create" writes, in the host folder.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/cli.h"
#include "cli/design_options.h"
#include "core/designer/blank_image.h"
#include "core/designer/created_layout.h"
#include "core/designer/designer.h"
#include "core/designer/type_code.h"

namespace morvane::cli {

namespace {

struct CreateArguments : DesignArguments {
    std::string name;
};

int Create(Session& state, const CreateArguments& args) {
    Designer designer;
    designer.SetInputs(state, args.inputs);
    if (args.size) designer.SetFileSize(state, *args.size);
    // A design the type code cannot hold is shown through the prompt, under the same title design
    // uses, and nothing is written.
    if (const auto why = designer.WhyNotCreatable()) {
        state.prompt.Message(*why, kDesignBeyondTypeCodeTitle);
        return kExitFailed;
    }
    // The progress handed to CreateBlankImage is shown nowhere by this verb.
    Progress unseen;
    // The file's length is the image byte count the designer derived, e.g. a design whose view
    // gives 256,256 bytes writes a file of that length.
    const CreateOutcome created = CreateBlankImage(BlankImagePlaceOf(state), state.files, state.prompt, args.name,
                                                   designer.view().fileSizeValue.imageBytes, unseen);
    // "Created" is printed only on success; a refusal, or a No to overwriting, comes back through
    // ExitCode without it.
    if (created.outcome.done()) {
        std::cout << "Created " << created.path << "\n";
        // Only a convenience: the image is there whether or not its layout could be remembered.
        (void)RememberCreatedImage(state, created.path, designer.view().typeCode);
    }
    return ExitCode(created.outcome);
}

}  // namespace

void AddCreateVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<CreateArguments>();
    CLI::App* verb = app.add_subcommand(
        "create",
        "Write a blank image (every byte 0xE5: an empty directory) of the designed size as NAME in the "
        "host folder (--folder, default the current folder), as the \"New Disk File\" window's \"Create\" "
        "does; an existing file is replaced only when the question \"File Exists, Overwrite File?\" is "
        "answered Yes (--yes). Refused for a design the type code cannot hold (a block count that is not a whole "
        "number from 1 to 65,536, more directory blocks than blocks, a check size that is not a whole number "
        "from 0 to 65,535)");
    verb->add_option("NAME", args->name, "The new image's file name")->required();
    AddDesignOptions(*verb, *args);
    verb->footer(kExitCodesHelp);
    // create takes no program-wide Options, because it opens no image.
    verb->callback(
        [&chosen, args] { chosen = [args](Session& state, const Options&) { return Create(state, *args); }; });
}

}  // namespace morvane::cli
