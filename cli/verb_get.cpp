// get IMAGE NAME [--user N]: copies a CP/M file of the image to the host folder, as dropping its row
// on the host list would.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/transfer/export.h"

namespace morvane::cli {

namespace {

int Get(AppState& state, const Options& options, const FileArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    const int row = ListedRowOrReport(state, args.name, args.user);
    if (row < 0) return kExitFailed;
    // A format in doubt is refused, not asked about.
    return ExitCode(ExportFile(state, state.disk.listedFiles[static_cast<std::size_t>(row)], state.disk.hostFolder,
                               {ImplausibleWrites::Refuse}));
}

}  // namespace

void AddGetVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<FileArguments>();
    CLI::App* verb = app.add_subcommand(
        "get",
        "Copy a CP/M file out of the image into the host folder (--folder, default the current folder), "
        "as dropping its row on the window's host list does");
    AddFileArguments(*verb, *args);
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args] {
        chosen = [args](AppState& state, const Options& options) { return Get(state, options, *args); };
    });
}

}  // namespace morvane::cli
