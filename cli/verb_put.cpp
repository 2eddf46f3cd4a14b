// put IMAGE HOSTFILE... [--user N] [--ro] [--arc] [--sys] [--text]: copies host files into the image,
// as dropping their host rows on the image list would, with the DPB window's import settings.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "cli/named_files.h"
#include "core/disk/directory_entry.h"
#include "core/disk/entry_kind.h"
#include "core/text/strings.h"
#include "core/transfer/import.h"

namespace morvane::cli {

namespace {

// Parsed arguments, shared between the option bindings and the closure that runs Put.
struct PutArguments {
    std::string image;
    std::vector<std::string> hostFiles;
    // The option allows 0-31; Put narrows this to the disk's own last user area.
    int user = 0;
    bool readOnly = false, archive = false, system = false;
    // force selects ImplausibleWrites::Allow; text and exact are passed on in FileChoices.
    bool force = false, text = false, exact = false;
};

// The host file as the command line names it; its name becomes the CP/M name.
Outcome Import(Session& state, const std::string& hostFile, std::uint16_t attributes, const FileChoices& choices) {
    // The error_code overload of absolute reports failure here instead of throwing.
    std::error_code ec;
    // Normalizing makes a name that ends in a directory show up as an empty filename. For example,
    // "docs/" stays "<cwd>/docs/", and "a/.." becomes "<cwd>/".
    const std::filesystem::path host = std::filesystem::absolute(hostFile, ec).lexically_normal();
    // Such a name is a Failure, not a Refusal, and ImportHostFile is never reached.
    if (ec || host.filename().empty()) return Outcome::Failure("'" + hostFile + "' is not a file");
    return ImportHostFile(state, host.string(), attributes, choices);
}

int Put(Session& state, const Options& options, const PutArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    // The user area is checked against the open disk, for example --user 20 on a disk whose last
    // area is 15. Fail reports the message, its value is ignored, and the exit is kExitUsage, as
    // for a bad option.
    if (const UserAreas areas = UserAreasOf(state.disk); args.user > areas.last) {
        Fail(UserAreaBeyondText(args.user, areas));
        return kExitUsage;
    }
    // The user number and the chosen attribute flags are ORed into one word. For example, user 3
    // with --ro gives 3 | kReadOnlyAttribute.
    const auto attributes =
        static_cast<std::uint16_t>(args.user | (args.readOnly ? kReadOnlyAttribute : 0) |
                                   (args.archive ? kArchiveAttribute : 0) | (args.system ? kSystemAttribute : 0));
    // The members are positional: the third is text mode and the fifth is exact. The fourth, a
    // record of host files written that get fills in, is null here.
    const FileChoices choices{args.force ? ImplausibleWrites::Allow : ImplausibleWrites::Refuse, nullptr, args.text,
                              nullptr, args.exact};
    // With a single file, no "copied" line is printed; the exit code comes straight from that
    // file's outcome.
    if (args.hostFiles.size() == 1) return ExitCode(Import(state, args.hostFiles.front(), attributes, choices));
    std::vector<Outcome> outcomes;
    for (const std::string& hostFile : args.hostFiles) {
        // Once an import has left the disk closed, each remaining file becomes a Refusal without
        // being tried, and is still reported.
        outcomes.push_back(state.disk.IsOpen() ? Import(state, hostFile, attributes, choices) : Outcome::Refusal());
        ReportFile("copied", hostFile, outcomes.back());
    }
    // Host files are not looked up in advance, so every name counts as found.
    return ExitCodeOfAll(outcomes, true);
}

}  // namespace

void AddPutVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<PutArguments>();
    CLI::App* verb = app.add_subcommand(
        "put",
        "Copy host files into the image, as dropping them on the window's image list does; the image is "
        "changed at once");
    verb->add_option("IMAGE", args->image, "The disk image file")->required();
    verb->add_option("HOSTFILE", args->hostFiles,
                     "The host files to copy in; each one's name becomes its CP/M name. With several, each file is "
                     "reported on its own line (\"copied FILE\" or \"not copied FILE\")")
        ->required();
    // The 0-31 range is only the widest bound; Put refuses areas beyond the disk's own last one.
    verb->add_option("--user", args->user,
                     "The user area the file is written to (default 0): 0-15, or 0-31 where the disk's format has "
                     "user areas up to 31 (the formats of os 2.2, p2dos and zsys)")
        ->type_name("N")
        ->check(CLI::Range(0, 31));
    verb->add_flag("--ro", args->readOnly, "Mark the new file Read Only");
    verb->add_flag("--arc", args->archive, "Mark the new file Archive");
    verb->add_flag("--sys", args->system, "Mark the new file System");
    verb->add_flag("--text", args->text,
                   "Text mode: turn each LF into CR LF and end the file with a ^Z, as the DPB window's \"Text mode\" "
                   "does");
    verb->add_flag("--exact", args->exact,
                   "Where files in the user area differ from the new file's CP/M name only in case (FOO.TXT and "
                   "foo.txt), replace the one that is that name (upper case) byte for byte; without it the copy is "
                   "refused");
    verb->add_flag("--force", args->force, kForceHelp);
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args] {
        chosen = [args](Session& state, const Options& options) { return Put(state, options, *args); };
    });
}

}  // namespace morvane::cli
