// map IMAGE: the text of the "Map" window for the image: version, catalogue, host folder, user name,
// block map and totals.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "core/text/host_text.h"
#include "core/tools/disk_information.h"

namespace morvane::cli {

namespace {

int PrintMap(Session& state, const Options& options, const std::string& image) {
    if (!OpenImageOrReport(state, options, image)) return kExitFailed;
    const std::string text = DiskInformationText(GatherDiskInformation(state, ListDirectory(state.disk, state.files)), state.thousandsSeparator);
    // The window's lines end with CR LF; a terminal's with the host's own line end.
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        std::cout << HostTextAsUtf8(text.substr(from, at - from)) << "\n";
    std::cout << HostTextAsUtf8(text.substr(from)) << "\n";
    return kExitDone;
}

}  // namespace

void AddMapVerb(CLI::App& app, VerbRun& chosen) {
    auto image = std::make_shared<std::string>();
    CLI::App* verb = app.add_subcommand(
        "map",
        "Print the text of the window's \"Info / Map\" for the image: the version, the catalogue found, the "
        "host folder, the user name, the block map 64 blocks to a line (. free, D directory, * used), the "
        "file count and the block and byte totals");
    verb->add_option("IMAGE", *image, "The disk image file")->required();
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, image] {
        chosen = [image](Session& state, const Options& options) { return PrintMap(state, options, *image); };
    });
}

}  // namespace morvane::cli
