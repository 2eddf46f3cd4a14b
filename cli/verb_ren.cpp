// ren IMAGE OLD NEW [--user N]: renames a CP/M file of the image, as "Rename" on its row does.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/transfer/rename.h"

namespace morvane::cli {

namespace {

// Takes image, name, user and exact from FileArguments, and adds the new name and --force.
struct RenArguments : FileArguments {
    std::string newName;
    bool force = false;
};

int Rename(Session& state, const Options& options, const RenArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    const Listing listing = ListDirectory(state.disk, state.files);
    // A negative row means the file was not found or could not be chosen; ListedRowOrReport has
    // already said so.
    const int row = ListedRowOrReport(state, listing, args.name, args.user, args.exact);
    if (row < 0) return kExitFailed;
    const ListedFile& listed = listing.files[static_cast<std::size_t>(row)];
    // The name and user are taken from the listed row rather than from what was typed, so the
    // rename names the entry exactly as the directory holds it.
    return ExitCode(RenameImageFile(state, listed.name, listed.user, args.newName,
                                    args.force ? ImplausibleWrites::Allow : ImplausibleWrites::Refuse));
}

}  // namespace

void AddRenVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<RenArguments>();
    CLI::App* verb = app.add_subcommand(
        "ren",
        "Rename a CP/M file of the image, as \"Rename\" on its row in the window does; every extent is "
        "renamed, its attributes and user area stay");
    AddFileArguments(*verb, *args);
    // Lets a name that differs from other files only in case be matched byte for byte.
    AddExactFlag(*verb, args->exact);
    verb->add_option("NEW", args->newName, "The new name, 8.3 with the characters an imported file's name may hold")
        ->required();
    verb->add_flag("--force", args->force, kForceHelp);
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args] {
        chosen = [args](Session& state, const Options& options) { return Rename(state, options, *args); };
    });
}

}  // namespace morvane::cli
