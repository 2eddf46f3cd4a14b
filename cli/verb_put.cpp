// put IMAGE HOSTFILE [--user N] [--ro] [--arc] [--sys]: copies a host file into the image, as
// dropping its host row on the image list would, with the DPB window's import settings.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/cli.h"
#include "cli/image_argument.h"
#include "core/disk/directory_entry.h"
#include "core/text/strings.h"
#include "core/transfer/import.h"

namespace morvane::cli {

namespace {

struct PutArguments {
    std::string image, hostFile;
    int user = 0;
    bool readOnly = false, archive = false, system = false;
    bool force = false;
};

int Put(AppState& state, const Options& options, const PutArguments& args) {
    if (!OpenImageOrReport(state, options, args.image)) return kExitFailed;
    std::error_code ec;
    const std::filesystem::path host = std::filesystem::absolute(args.hostFile, ec).lexically_normal();
    if (ec || host.filename().empty()) return Fail("'" + args.hostFile + "' is not a file");
    const auto attributes =
        static_cast<std::uint16_t>(args.user | (args.readOnly ? kReadOnlyAttribute : 0) |
                                   (args.archive ? kArchiveAttribute : 0) | (args.system ? kSystemAttribute : 0));
    const FileChoices choices{args.force ? ImplausibleWrites::Allow : ImplausibleWrites::Refuse};
    return ExitCode(ImportHostFile(state, host.string(), attributes, choices));
}

}  // namespace

void AddPutVerb(CLI::App& app, VerbRun& chosen) {
    auto args = std::make_shared<PutArguments>();
    CLI::App* verb = app.add_subcommand(
        "put",
        "Copy a host file into the image, as dropping it on the window's image list does; the image is "
        "changed at once");
    verb->add_option("IMAGE", args->image, "The disk image file")->required();
    verb->add_option("HOSTFILE", args->hostFile, "The host file to copy in; its name becomes the CP/M name")
        ->required();
    verb->add_option("--user", args->user, "The user area the file is written to (default 0)")
        ->type_name("N")
        ->check(CLI::Range(0, 15));
    verb->add_flag("--ro", args->readOnly, "Mark the new file Read Only");
    verb->add_flag("--arc", args->archive, "Mark the new file Archive");
    verb->add_flag("--sys", args->system, "Mark the new file System");
    verb->add_flag("--force", args->force, kForceHelp);
    verb->footer(kExitCodesHelp);
    verb->callback([&chosen, args] {
        chosen = [args](AppState& state, const Options& options) { return Put(state, options, *args); };
    });
}

}  // namespace morvane::cli
