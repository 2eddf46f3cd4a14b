// rm IMAGE NAME... [--user N]: deletes CP/M files of the image, as dropping their rows on the waste
// bin would (each question "Delete File '...'" is answered by --yes / --no).
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "cli/named_files.h"
#include "core/transfer/delete.h"

namespace morvane::cli {

namespace {

// Adds --force to the shared image, names, user and exact arguments.
struct RmArguments : NamesArguments {
    bool force = false;
};

// Deletion is by name and user area, not by row, so it does not depend on positions in a listing
// taken earlier.
Outcome Delete(Session& state, const FileInImage& file, const FileChoices& choices) {
    return DeleteListedFile(state, file.name, file.user, choices);
}

int Remove(Session& state, const Options& options, const RmArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    // Only the implausible-write choice is set; the other FileChoices members keep their defaults.
    const FileChoices choices{args.force ? ImplausibleWrites::Allow : ImplausibleWrites::Refuse};
    // Passes args.exact, so matching by case follows the --exact flag.
    const FilesNamed named =
        FilesNamedOrReport(state, ListDirectory(state.disk, state.files), args.names, args.user, args.exact);
    // A single plain name gets no per-file line. If nothing matched, FilesNamedOrReport has
    // already reported it and the verb exits with kExitFailed.
    if (!ReportsEachFile(args.names))
        return named.files.empty() ? kExitFailed : ExitCode(Delete(state, named.files.front(), choices));
    std::vector<Outcome> outcomes;
    for (const FileInImage& file : named.files) {
        // A deletion that leaves the disk closed turns each later file into a reported Refusal.
        outcomes.push_back(state.disk.IsOpen() ? Delete(state, file, choices) : Outcome::Refusal());
        ReportFile("deleted", std::to_string(file.user) + ":" + file.name, outcomes.back());
    }
    // allFound lets a name that matched nothing affect the overall exit code, even when every
    // deletion that was attempted succeeded.
    return ExitCodeOfAll(outcomes, named.allFound);
}

}  // namespace

void AddRmVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<RmArguments>();
    CLI::App* verb = app.add_subcommand(
        "rm",
        "Delete CP/M files from the image, as dropping their rows on the window's waste bin does, each after "
        "the question \"Delete File\" (answered by --yes / --no); with several names or a pattern, each file "
        "is reported on its own line (\"deleted U:NAME\" or \"not deleted U:NAME\")");
    AddNamesArguments(*verb, *args);
    AddExactFlag(*verb, args->exact);
    verb->add_flag("--force", args->force, kForceHelp);
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args] {
        chosen = [args](Session& state, const Options& options) { return Remove(state, options, *args); };
    });
}

}  // namespace morvane::cli
