// morvane-cli: the core's operations from the command line, printing what the windows show.
#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/cli.h"
#include "cli/console_prompt.h"
#include "core/platform/environment.h"
#include "core/platform/host_files.h"
#include "core/state.h"
#include "core/text/strings.h"

namespace {

using namespace morvane;
using namespace morvane::cli;

const AddVerb kVerbs[] = {AddTypesVerb,  AddHostVerb,     AddLsVerb,    AddPutVerb,  AddGetVerb,
                          AddRmVerb,     AddMapVerb,      AddDpbVerb,   AddSkewVerb, AddDesignVerb,
                          AddCreateVerb, AddSavetypeVerb, AddDetectVerb};

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Beyond the host's file-size limit a write then fails with EFBIG, which is reported with the
    // file's name, instead of the signal ending the program halfway through.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    CLI::App app("Morvane's command line: shows and changes raw CP/M disk images as the windows do.", "morvane-cli");
    app.footer(kExitCodesHelp);
    app.set_version_flag("--version", "morvane-cli " MORVANE_VERSION_TEXT);
    // The program-wide options may stand before or after the verb.
    app.fallthrough();
    app.require_subcommand(1);

    std::string folder = ".";
    bool yes = false, no = false;
    CLI::Option* folderOption =
        app.add_option("--folder", folder,
                       "The host folder: where files are copied to and from (default: the current folder)")
            ->type_name("DIR");
    CLI::Option* yesOption = app.add_flag("--yes", yes, "Answer Yes to every question");
    app.add_flag("--no", no, "Answer No to every question (default: ask on the terminal, else No)")
        ->excludes(yesOption);

    VerbRun chosen;
    for (const AddVerb add : kVerbs) add(app, chosen);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? kExitDone : kExitUsage;
    }

    Options options;
    options.folderGiven = folderOption->count() > 0;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec || !std::filesystem::is_directory(absolute, ec)) return Fail("'" + folder + "' is not a folder");

    ConsolePrompt prompt(yes  ? ConsolePrompt::Answer::Yes
                         : no ? ConsolePrompt::Answer::No
                              : ConsolePrompt::Answer::Ask);
    SystemEnvironment env(SystemEnvironment::FolderOfExecutable(argc > 0 ? argv[0] : nullptr));
    LocalHostFiles files;
    AppState state(prompt, env, files);
    state.disk.hostFolder = WithTrailingSeparator(absolute.string());
    state.layoutBusy = false;     // no window: nothing to wait for
    state.hostListShown = false;  // only the host verb prints the host list
    return chosen(state, options);
}
