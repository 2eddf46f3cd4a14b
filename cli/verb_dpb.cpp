// dpb IMAGE [--hex ROWS]: the rows of the "Disk Parameter Block" window for the image, the rows named
// in ROWS in hexadecimal as their ticked boxes show them.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "core/text/strings.h"
#include "core/tools/disk_parameter_block.h"

namespace morvane::cli {

namespace {

// Holds the parsed command line. It is owned through a shared_ptr, so both the --hex callback and
// the closure left in chosen can reach it after AddDpbVerb returns.
struct DpbArguments {
    std::string image;
    // Stays value-initialized unless --hex parses. PrintRows passes it unchanged to DpbValueTexts.
    DpbHexChoices hex{};
};

// When the image fails to open, OpenImageOrReport has already said why, and the verb exits with
// kExitFailed before printing any row.
int PrintRows(Session& state, const Options& options, const DpbArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    const auto values = DpbValueTexts(state.disk, args.hex);
    // Each value is paired with the row name at the same index. DpbRowNames must therefore have at
    // least as many entries as DpbValueTexts returns. Padding each name to 19 columns lines the
    // values up.
    for (std::size_t row = 0; row < values.size(); ++row)
        std::cout << PadRight(DpbRowNames()[row], 19) << values[row] << "\n";
    return kExitDone;
}

}  // namespace

void AddDpbVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<DpbArguments>();
    CLI::App* verb = app.add_subcommand(
        "dpb", "Print the ten rows of the window's Disk Parameter Block for the image, name and value");
    verb->add_option("IMAGE", args->image, "The disk image file")->required();
    verb->add_option_function<std::string>(
            "--hex",
            [args](const std::string& rows) {
                const auto hex = HexChoicesFromFieldNames(rows);
                // A list that does not parse becomes a CLI11 validation error carrying the
                // parser's message. In that case args->hex is left as it was.
                if (!hex) throw CLI::ValidationError("--hex", hex.error());
                args->hex = *hex;
            },
            "These rows in hexadecimal, as their ticked boxes show them: a comma list of SPT, BSH, BLM, EXM, "
            "DSM, DRM, AL and CKS (Dir Bit Map, AL, is always hexadecimal; OFF and Skew always decimal)")
        ->type_name("ROWS");
    verb->footer(kExitCodesHelp);
    // Runs only after parsing succeeds and only records what to run. chosen is captured by
    // reference, so it must outlive parsing.
    verb->callback([&chosen, args] {
        chosen = [args](Session& state, const Options& options) { return PrintRows(state, options, *args); };
    });
}

}  // namespace morvane::cli
