// morvane-cli: the core's operations from the command line, printing what the windows show.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/cli.h"
#include "cli/console_prompt.h"
#include "core/platform/environment.h"
#include "core/platform/host_files.h"
#include "core/session.h"
#include "core/text/strings.h"

namespace {

using namespace morvane;
using namespace morvane::cli;

struct Verb {
    const char* name;  // as the verb's Add function names its subcommand
    AddVerb add;
};
const Verb kVerbs[] = {{"types", AddTypesVerb},   {"host", AddHostVerb},     {"ls", AddLsVerb},
                       {"put", AddPutVerb},       {"get", AddGetVerb},       {"rm", AddRmVerb},
                       {"map", AddMapVerb},       {"dpb", AddDpbVerb},       {"skew", AddSkewVerb},
                       {"design", AddDesignVerb}, {"create", AddCreateVerb}, {"savetype", AddSavetypeVerb},
                       {"detect", AddDetectVerb}, {"ren", AddRenVerb},       {"chattr", AddChattrVerb},
                       {"cat", AddCatVerb},       {"check", AddCheckVerb},   {"convert", AddConvertVerb}};

// Setting up every verb's options costs more than a small verb's own work, so only the verbs named
// on the command line are set up: a word that is no verb's name never selects one, so parsing goes
// as with all of them. Help, or no verb named, sets up all (the help lists them).
std::vector<AddVerb> VerbsToSetUp(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + std::min(argc, 1), argv + argc);
    const auto named = [&](std::string_view word) {
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    std::vector<AddVerb> all, setUp;
    for (const Verb& verb : kVerbs) {
        all.push_back(verb.add);
        if (named(verb.name)) setUp.push_back(verb.add);
    }
    return named("-h") || named("--help") || setUp.empty() ? all : setUp;
}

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
    std::string format;
    app.add_option("--format", format,
                   "Read the image as this disk format of the diskdefs files read (morvane-cli types lists them), "
                   "whatever else its length fits; Morvane then takes it as the disk's format")
        ->type_name("NAME");
    std::string container;
    app.add_option("--container", container,
                   "Open the image as a container of this kind, which has no signature to be known by: myz80, "
                   "simh or jv3 (read-only)")
        ->type_name("TYPE")
        ->check(CLI::IsMember({"myz80", "simh", "jv3"}));
    CLI::Option* yesOption = app.add_flag("--yes", yes, "Answer Yes to every question");
    app.add_flag("--no", no, "Answer No to every question (default: ask on the terminal, else No)")
        ->excludes(yesOption);

    VerbRun chosen;
    for (const AddVerb add : VerbsToSetUp(argc, argv)) add(app, chosen);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? kExitDone : kExitUsage;
    }

    Options options;
    options.folderGiven = folderOption->count() > 0;
    options.format = format;
    if (!container.empty()) options.container = RawLikeKindNamed(container);
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec || !std::filesystem::is_directory(absolute, ec)) return Fail("'" + folder + "' is not a folder");

    ConsolePrompt prompt(yes  ? ConsolePrompt::Answer::Yes
                         : no ? ConsolePrompt::Answer::No
                              : ConsolePrompt::Answer::Ask);
    SystemEnvironment env(SystemEnvironment::FolderOfExecutable(argc > 0 ? argv[0] : nullptr));
    LocalHostFiles files;
    Session state(prompt, env, files);
    state.hostFolder = WithTrailingSeparator(absolute.string());
    // Ends the process without taking the session and the options apart piece by piece: the system
    // takes the memory back whole, and a small command spent much of its time freeing it. std::exit
    // still flushes the output streams.
    std::exit(chosen(state, options));
}
