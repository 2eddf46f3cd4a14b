// get IMAGE NAME: copies a CP/M file of the image to the host folder, as dropping its row on the
// host list would.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/transfer/export.h"

namespace morvane::cli {

namespace {

struct GetArguments {
    std::string image, name;
};

int Get(AppState& state, const Options& options, const GetArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    const int row = ListedRow(state, args.name);
    if (row < 0) return Fail("no file '" + args.name + "' in '" + state.disk.imagePath + "'");
    return ExitCode(ExportImageFile(state, row));
}

}  // namespace

void AddGetVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<GetArguments>();
    CLI::App* verb = app.add_subcommand(
        "get",
        "Copy a CP/M file out of the image into the host folder (--folder, default the current folder), "
        "as dropping its row on the window's host list does");
    verb->add_option("IMAGE", args->image, "The disk image file")->required();
    verb->add_option("NAME", args->name, "The CP/M file name as listed (any case; FOO finds FOO.)")->required();
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args] {
        chosen = [args](AppState& state, const Options& options) { return Get(state, options, *args); };
    });
}

}  // namespace morvane::cli
