// rm IMAGE NAME: deletes a CP/M file of the image, as dropping its row on the waste bin would
// (the question "Delete File '...'" is answered by --yes / --no).
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/transfer/delete.h"

namespace morvane::cli {

namespace {

struct RmArguments {
    std::string image, name;
};

int Remove(AppState& state, const Options& options, const RmArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    const int row = ListedRow(state, args.name);
    if (row < 0) return Fail("no file '" + args.name + "' in '" + state.disk.imagePath + "'");
    state.drag.source = DragSource::ImageList;
    state.drag.draggedName =
        state.disk.FileNames[static_cast<std::size_t>(state.view.imageList[static_cast<std::size_t>(row)].fileIndex)];
    return ExitCode(DropOnWasteBin(state));
}

}  // namespace

void AddRmVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<RmArguments>();
    CLI::App* verb = app.add_subcommand(
        "rm",
        "Delete a CP/M file from the image, as dropping its row on the window's waste bin does, after the "
        "question \"Delete File\" (answered by --yes / --no)");
    verb->add_option("IMAGE", args->image, "The disk image file")->required();
    verb->add_option("NAME", args->name, "The CP/M file name as listed (any case; FOO finds FOO.)")->required();
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args] {
        chosen = [args](AppState& state, const Options& options) { return Remove(state, options, *args); };
    });
}

}  // namespace morvane::cli
