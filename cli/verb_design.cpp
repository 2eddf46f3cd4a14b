// design [options]: the designer window's derivation of a disk, its warning, file size and type code.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/cli.h"
#include "cli/design_options.h"
#include "core/designer/designer.h"
#include "core/designer/type_code.h"

namespace morvane::cli {

namespace {

int Design(Session& state, const DesignArguments& args) {
    Designer designer;
    designer.SetInputs(state, args.inputs);
    if (args.size) designer.SetFileSize(state, *args.size);
    const DesignerView& v = designer.view();
    // Prints the view's lines in the window's order; each label is written straight before its
    // value.
    std::cout << v.sizes.dataBytesLine << v.sizes.dataBytes << "\n"
              << "Tracks Needed" << v.sizes.tracksNeeded << "\n"
              << "Rounded up" << v.sizes.tracksRoundedUp << "\n"
              << "Reserverd Tracks" << v.sizes.reservedTracks << "\n"
              << "Total Tracks Needed" << v.sizes.totalTracks << "\n"
              << v.sizes.trueSizeLine << v.sizes.trueSize << "\n"
              << "Tobrin8080 Logicial Sectors" << v.sizes.logicalSectors << "\n"
              << (v.sizes.tooBig ? "TOO BIG\n" : "") << "File Size" << (v.fileSize.rfind(' ', 0) == 0 ? "" : " ")
              << v.fileSize << "\n"
              << v.typeCode << "\n";
    // The whole view is printed even for a design the type code cannot hold; only after it come
    // the reason and exit 1.
    if (const auto beyond = DesignBeyondTypeCode(v.inputs)) {
        state.prompt.Message(*beyond, kDesignBeyondTypeCodeTitle);
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace

void AddDesignVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<DesignArguments>();
    CLI::App* verb = app.add_subcommand(
        "design",
        "Print what the \"New Disk File\" window shows for these inputs, one label a line: the derivation "
        "of the image size, \"TOO BIG\" when it warns, the file size and the type code; then, for a design the "
        "type code cannot hold (see create), the reason, and exit 1");
    AddDesignOptions(*verb, *args);
    verb->footer(kExitCodesHelp);
    // Like create, design ignores the program-wide Options.
    verb->callback(
        [&chosen, args] { chosen = [args](Session& state, const Options&) { return Design(state, *args); }; });
}

}  // namespace morvane::cli
