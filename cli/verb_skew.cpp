// skew IMAGE ANSWER [--view K]: "Save Skewed" for that answer: the copy IMAGE.ANSWER in the host folder
// with every track's sectors moved from the order of viewing skew K (0 without --view) into the order
// of the skew the answer names.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "core/tools/skewed_copy.h"
#include "core/tools/viewing_skew.h"

namespace morvane::cli {

namespace {

struct SkewArguments {
    std::string image, answer;
    int view = 0;
    bool viewGiven = false;
};

int SaveSkewed(Session& state, const Options& options, const SkewArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    if (args.viewGiven) {
        if (const std::string refusal = ViewingSkewRefusal(state.disk, args.view); !refusal.empty())
            return Fail(refusal);
        ApplyViewingSkew(state, args.view);
    }
    // The window ends silently here; a script is told.
    if (ReadSkewAnswer(args.answer, state.disk.SPT).verdict == SkewAnswer::Verdict::Ends)
        return Fail("no copy: '" + args.answer + "' is empty or does not start with a number");
    return ExitCode(SaveSkewedCopyForAnswer(state, args.answer));
}

}  // namespace

void AddSkewVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<SkewArguments>();
    CLI::App* verb = app.add_subcommand(
        "skew",
        "Write the image's skewed copy as the window's \"Save Skewed\" does when ANSWER is typed: the copy, "
        "named after the image with \".\" and ANSWER, goes into the host folder (--folder, default the current "
        "folder) with the sectors of every track moved from the order the image is read in into the order of "
        "the new skew; an existing copy is replaced only after Yes");
    verb->add_option("IMAGE", args->image, "The disk image file")->required();
    verb->add_option("ANSWER", args->answer,
                     "The answer to \"Enter new Skew Value or 0 for no skew\": the new skew (0 to the image's "
                     "sectors per track) is the number it starts with; the whole answer ends the copy's name")
        ->required();
    CLI::Option* view =
        verb->add_option("--view", args->view,
                         "The viewing skew: the image is read at this interleave, as the window's scroll bar sets it")
            ->type_name("K")
            ->check(CLI::Range(0, 255));
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args, view] {
        args->viewGiven = view->count() > 0;
        chosen = [args](Session& state, const Options& options) { return SaveSkewed(state, options, *args); };
    });
}

}  // namespace morvane::cli
