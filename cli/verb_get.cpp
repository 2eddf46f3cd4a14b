// get IMAGE NAME... [--user N] [--text]: copies CP/M files of the image to the host folder, as dropping
// their rows on the host list would.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/named_files.h"
#include "core/disk/named_file.h"
#include "core/transfer/export.h"

namespace morvane::cli {

namespace {

struct GetArguments : NamesArguments {
    bool text = false;
};

Outcome Export(Session& state, const Listing& listing, const FileInImage& file, const FileChoices& choices) {
    const NamedFile found = FindListedFile(listing.files, file.name, file.user);
    if (!found.row) return Outcome::Refusal();
    const ListedFile& listed = listing.files[static_cast<std::size_t>(*found.row)];
    Outcome outcome = ExportFile(state, listed, state.hostFolder, choices);
    // The one refusal left to its caller to tell: a host name an earlier file of this run was copied to.
    if (outcome.kind == Outcome::Refused && !outcome.error.empty()) outcome.error += "; use --user";
    return outcome;
}

int Get(Session& state, const Options& options, const GetArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    // A format in doubt is refused, not asked about.
    HostFilesWritten written;
    const FileChoices choices{ImplausibleWrites::Refuse, nullptr, args.text, &written};
    // Of files differing only in case, a copy takes the one named byte for byte.
    const Listing listing = ListDirectory(state.disk, state.files);
    FilesNamed named = FilesNamedOrReport(state, listing, args.names, args.user, true);
    if (!ReportsEachFile(args.names))
        return named.files.empty() ? kExitFailed : ExitCode(Export(state, listing, named.files.front(), choices));
    // Of files that land on one host file, the lowest user area's is the one copied.
    std::stable_sort(named.files.begin(), named.files.end(),
                     [](const FileInImage& a, const FileInImage& b) { return a.user < b.user; });
    std::vector<Outcome> outcomes;
    for (const FileInImage& file : named.files) {
        outcomes.push_back(Export(state, listing, file, choices));
        ReportFile("copied", std::to_string(file.user) + ":" + file.name, outcomes.back());
    }
    return ExitCodeOfAll(outcomes, named.allFound);
}

}  // namespace

void AddGetVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<GetArguments>();
    CLI::App* verb = app.add_subcommand(
        "get",
        "Copy CP/M files out of the image into the host folder (--folder, default the current folder), "
        "as dropping their rows on the window's host list does; with several names or a pattern, each "
        "file is reported on its own line (\"copied U:NAME\" or \"not copied U:NAME\")");
    AddNamesArguments(*verb, *args);
    verb->add_flag("--text", args->text,
                   "Text mode: stop at the first ^Z and turn CR LF into LF, as the DPB window's \"Text mode\" does");
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args] {
        chosen = [args](Session& state, const Options& options) { return Get(state, options, *args); };
    });
}

}  // namespace morvane::cli
