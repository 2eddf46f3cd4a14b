// rm IMAGE NAME [--user N]: deletes a CP/M file of the image, as dropping its row on the waste bin
// would (the question "Delete File '...'" is answered by --yes / --no).
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/transfer/delete.h"

namespace morvane::cli {

namespace {

struct RmArguments : FileArguments {
    bool force = false;
};

int Remove(AppState& state, const Options& options, const RmArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    const int row = ListedRowOrReport(state, args.name, args.user);
    if (row < 0) return kExitFailed;
    // A copy: deleting lists the directory again.
    const ListedFile listed = state.disk.listedFiles[static_cast<std::size_t>(row)];
    return ExitCode(DeleteListedFile(state, listed.name, listed.user,
                                     {args.force ? ImplausibleWrites::Allow : ImplausibleWrites::Refuse}));
}

}  // namespace

void AddRmVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<RmArguments>();
    CLI::App* verb = app.add_subcommand(
        "rm",
        "Delete a CP/M file from the image, as dropping its row on the window's waste bin does, after the "
        "question \"Delete File\" (answered by --yes / --no)");
    AddFileArguments(*verb, *args);
    verb->add_flag("--force", args->force, kForceHelp);
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args] {
        chosen = [args](AppState& state, const Options& options) { return Remove(state, options, *args); };
    });
}

}  // namespace morvane::cli
