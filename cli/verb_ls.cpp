// ls IMAGE [--skew K]: the image list and totals line of the image, as the main window shows them.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "core/disk/addressing.h"
#include "core/disk/listing.h"

namespace morvane::cli {

namespace {

struct LsArguments {
    std::string image;
    int skew = 0;
    bool skewGiven = false;
};

int List(AppState& state, const Options& options, const LsArguments& args) {
    if (OpenImageArgument(state, options, args.image) && args.skewGiven) {
        BuildSkewTable(state.disk.skewTable, state.disk.SPT, args.skew);
        ListDirectory(state);
    }
    PrintListing(state);
    return state.disk.IsOpen() ? kExitDone : kExitFailed;
}

}  // namespace

void AddLsVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<LsArguments>();
    CLI::App* verb = app.add_subcommand(
        "ls",
        "Print the image's directory as the window's image list shows it, then the totals line; an image "
        "that cannot be opened prints the rows that say why and exits 1");
    verb->add_option("IMAGE", args->image, "The disk image file")->required();
    CLI::Option* skew =
        verb->add_option("--skew", args->skew, "The viewing skew: the image's sectors are read at this interleave")
            ->type_name("K")
            ->check(CLI::Range(0, 255));
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args, skew] {
        args->skewGiven = skew->count() > 0;
        chosen = [args](AppState& state, const Options& options) { return List(state, options, *args); };
    });
}

}  // namespace morvane::cli
