// convert IMAGE OUT [--to raw|edsk|imd]: the disk written as another kind of file: a container's
// sectors as a raw image in track order, or a raw image as a container of its format's geometry.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "core/tools/disk_convert.h"

namespace morvane::cli {

namespace {

struct ConvertArguments {
    std::string image, out, to;
    bool force = false;
};

int Convert(Session& state, const Options& options, const ConvertArguments& args) {
    std::optional<ConvertTo> to;
    // An empty --to leaves the kind to UsualConversion. A name ConvertToNamed does not know is
    // refused before the image is opened.
    if (!args.to.empty() && !(to = ConvertToNamed(args.to))) return Fail("--to " + args.to + ": give raw, edsk or imd");
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    // A relative OUT is joined to the host folder, which main stores with a trailing separator:
    // "out.dsk" with --folder /tmp gives "/tmp/out.dsk". An absolute OUT is used as given.
    const std::string out = std::filesystem::path(args.out).is_absolute() ? args.out : state.hostFolder + args.out;
    // The prompt decides whether an existing OUT may be replaced. args.force decides whether
    // sectors outside the geometry are dropped or the conversion is refused.
    return ExitCode(ConvertOpenDisk(state.disk, to.value_or(UsualConversion(state.disk)), out, state.files,
                                    state.prompt, args.force));
}

}  // namespace

void AddConvertVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<ConvertArguments>();
    CLI::App* verb = app.add_subcommand(
        "convert",
        "Write the disk as another kind of file: a container's sectors as a raw image in track order, or a "
        "raw image (as its format or catalogue type lays it out: --format NAME) as a container. OUT goes "
        "into the host folder (--folder, default the current folder); an existing file is replaced only "
        "after Yes");
    verb->add_option("IMAGE", args->image, "The disk image or container file")->required();
    verb->add_option("OUT", args->out, "The file to write")->required();
    verb->add_option("--to", args->to,
                     "raw, edsk (Extended CPC DSK) or imd (ImageDisk); default raw for a container, edsk for a "
                     "raw image")
        ->type_name("KIND");
    verb->add_flag("--force", args->force,
                   "Drop the sectors a container records outside its disk's geometry (an extra sector on a track) "
                   "and print how many; without --force the convert is refused, naming the first");
    verb->footer(kExitCodesHelp);
    // The closure keeps the shared args alive until the chosen verb runs after parsing.
    verb->callback([&chosen, args] {
        chosen = [args](Session& state, const Options& options) { return Convert(state, options, *args); };
    });
}

}  // namespace morvane::cli
