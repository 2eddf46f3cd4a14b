// morvane-cli [--folder DIR] [--yes|--no] COMMAND ...: the core's operations from the command line.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli.h"
#include "cli/console_prompt.h"
#include "core/platform/environment.h"
#include "core/platform/host_files.h"
#include "core/state.h"
#include "core/text/strings.h"

namespace {

using namespace morvane;
using namespace morvane::cli;

struct Verb {
    const char* name;
    VerbFunction function;
    const char* arguments;
};

// One line per verb (see cli/cli.h).
const Verb kVerbs[] = {
    {"types", VerbTypes, ""},
    {"host", VerbHost, "[--filter]"},
    {"ls", VerbLs, "IMAGE [--skew K]"},
    {"put", VerbPut, "IMAGE HOSTFILE [--user N] [--ro] [--arc] [--sys]"},
    {"get", VerbGet, "IMAGE NAME [--user N]"},
    {"rm", VerbRm, "IMAGE NAME [--user N]"},
};

int Usage() {
    std::cerr << "usage: morvane-cli [--folder DIR] [--yes|--no] COMMAND ...\n"
                 "  --folder DIR  the host folder (default: the current folder)\n"
                 "  --yes, --no   the answer to every question (default: ask on the terminal, else No)\n"
                 "commands:\n";
    for (const Verb& verb : kVerbs) std::cerr << "  " << verb.name << " " << verb.arguments << "\n";
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::string folder = ".";
    Options options;
    auto answer = ConsolePrompt::Answer::Ask;
    std::size_t at = 0;
    for (; at < words.size() && words[at].rfind("--", 0) == 0; ++at) {
        if (words[at] == "--folder") {
            if (at + 1 == words.size()) {
                std::cerr << "morvane-cli: --folder needs a folder\n";
                return Usage();
            }
            folder = words[++at];
            options.folderGiven = true;
        } else if (words[at] == "--yes") {
            answer = ConsolePrompt::Answer::Yes;
        } else if (words[at] == "--no") {
            answer = ConsolePrompt::Answer::No;
        } else {
            if (words[at] != "--help") std::cerr << "morvane-cli: unknown option '" << words[at] << "'\n";
            return Usage();
        }
    }
    if (at == words.size()) return Usage();

    const Verb* verb = nullptr;
    for (const Verb& candidate : kVerbs)
        if (words[at] == candidate.name) verb = &candidate;
    if (!verb) {
        std::cerr << "morvane-cli: unknown command '" << words[at] << "'\n";
        return Usage();
    }

    std::error_code ec;
    const auto absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec || !std::filesystem::is_directory(absolute, ec)) return Fail("'" + folder + "' is not a folder");

    ConsolePrompt prompt(answer);
    SystemEnvironment env(SystemEnvironment::FolderOfExecutable(argc > 0 ? argv[0] : nullptr));
    LocalHostFiles files;
    AppState state(prompt, env, files);
    state.disk.HostFolder = AddBackslash(absolute.string());
    state.LayoutBusy = false;  // no window: nothing to wait for
    return verb->function(state, options, Args(words.begin() + static_cast<std::ptrdiff_t>(at) + 1, words.end()));
}
