// cat IMAGE NAME [--user N] [--text]: writes a CP/M file of the image to standard output.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/listed_file.h"
#include "core/tools/file_view.h"
#include "core/transfer/text_mode.h"

namespace morvane::cli {

namespace {

struct CatArguments : FileArguments {
    bool text = false;
};

int Cat(Session& state, const Options& options, const CatArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    const Listing listing = ListDirectory(state.disk, state.files);
    // Passes exact as true: where names differ only in case, cat takes the one NAME spells byte
    // for byte, with no --exact needed.
    const int row = ListedRowOrReport(state, listing, args.name, args.user, true);
    if (row < 0) return kExitFailed;
    const ListedFile& listed = listing.files[static_cast<std::size_t>(row)];
    // Reads by the listed name and user rather than NAME as typed, so the file read is the row
    // found above.
    FileContents contents = ReadListedFile(state, listed.name, listed.user, ImplausibleWrites::Refuse);
    if (!contents.outcome.done()) return ExitCode(contents.outcome);
    if (args.text) {
        HostTextFromCpm convert;
        // The whole file goes through one Next call, then Finish; Finish's bytes are added after
        // Next's, so whatever the converter returns last is kept.
        Bytes text = convert.Next(contents.bytes);
        const Bytes rest = convert.Finish();
        text.insert(text.end(), rest.begin(), rest.end());
        contents.bytes = std::move(text);
    }
    // Uses write rather than <<, so every byte, zeros included, passes through unchanged.
    std::cout.write(reinterpret_cast<const char*>(contents.bytes.data()),
                    static_cast<std::streamsize>(contents.bytes.size()));
    // Flushed before the stream is tested, so a write that fails while flushing also shows in the
    // exit code.
    std::cout.flush();
    return std::cout ? kExitDone : Fail("standard output could not be written");
}

}  // namespace

void AddCatVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<CatArguments>();
    CLI::App* verb = app.add_subcommand(
        "cat",
        "Write a CP/M file of the image to standard output, its exact length as its last record's byte "
        "count says, as \"View\" on its row in the window shows it");
    AddFileArguments(*verb, *args);
    verb->add_flag("--text", args->text, "Text mode: stop at the first ^Z and turn CR LF into LF");
    verb->footer(kExitCodesHelp);
    // Runs only when cat is the parsed verb. The closure holds the shared args, so the parsed
    // values live on after AddCatVerb returns.
    verb->callback([&chosen, args] {
        chosen = [args](Session& state, const Options& options) { return Cat(state, options, *args); };
    });
}

}  // namespace morvane::cli
