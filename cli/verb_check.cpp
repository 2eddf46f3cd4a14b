// check IMAGE: what is wrong with the image's directory, a line per finding; repairs nothing.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "core/disk/disk_check.h"
#include "core/opening/layout_doubt.h"
#include "core/text/check_text.h"
#include "core/text/host_text.h"

namespace morvane::cli {

namespace {

int CheckImage(Session& state, const Options& options, const std::string& image) {
    if (!OpenImageOrReport(state, options, image)) return kExitFailed;
    // The check reads the disk as get and put read it: a layout in doubt is named, not checked.
    if (const std::optional<LayoutDoubt> doubt = DoubtAboutOpenLayout(state)) {
        std::string text;
        for (const std::string& line : LayoutDoubtReportLines(doubt->text)) text += HostTextAsUtf8(line) + "\n";
        std::cout << text;
        std::cerr << "Check: name the disk's format with --format NAME (morvane-cli types lists the formats)\n";
        return kExitFailed;
    }
    const std::vector<Finding> findings = CheckDisk(state.disk);
    // Sectors no rate or recording reads are a finding of their own: the disk is not whole.
    const std::optional<std::string> unreadable = state.disk.imageFile->UnreadableNote();
    std::string text;
    for (const std::string& line : CheckReportLines(findings, unreadable)) text += HostTextAsUtf8(line) + "\n";
    std::cout << text;
    return findings.empty() && !unreadable ? kExitDone : kExitFailed;
}

}  // namespace

void AddCheckVerb(CLI::App& app, VerbRun& chosen) {
    auto image = std::make_shared<std::string>();
    CLI::App* verb = app.add_subcommand(
        "check",
        "Check the image's directory and print a line for each thing wrong, naming the files concerned: blocks "
        "held twice, block numbers beyond the disk or in the directory, extents doubled or missing, record "
        "counts the blocks do not hold, bad last-record byte counts and extent numbers, names holding "
        "characters no file name may hold, and entries that are neither files nor a label or stamps. Nothing is "
        "repaired; exits 0 for a clean disk and 1 otherwise. The directory is read as get and put read it: where "
        "the disk's format is in doubt (another format or skew reads it as well or better), check names the "
        "formats or skews in doubt instead and exits 1 without checking");
    verb->add_option("IMAGE", *image, "The disk image file")->required();
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, image] {
        chosen = [image](Session& state, const Options& options) { return CheckImage(state, options, *image); };
    });
}

}  // namespace morvane::cli
