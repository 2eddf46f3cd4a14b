#pragma once
// morvane-cli verbs.
//
// Each verb lives in its own file, cli/verb_<name>.cpp, as one function
//     void Add<Name>Verb(CLI::App& app, VerbRun& chosen);
// that adds the verb as a subcommand with its arguments, options and help, and, when the verb is
// the one given, sets `chosen` to the function that runs it. To add a verb: declare its Add
// function below and add it with its name to kVerbs in cli/main.cpp.
// A verb runs on a ready state: the host folder set from --folder (else the current folder), no
// window to wait for, questions answered by the console prompt (--yes, --no, the terminal, else No).
// It prints its results to stdout, reports errors through Fail and returns the exit code.
#include <functional>
#include <optional>
#include <string>

#include "core/containers/container_kind.h"
#include "core/result.h"
#include "core/session.h"

namespace CLI {
class App;
}

namespace morvane::cli {

// What the program-wide options tell the verbs.
struct Options {
    // --folder was given, so the host folder is the user's choice; without it the host folder is the
    // current folder, and a verb's IMAGE argument lends its own folder for finding the catalogue.
    bool folderGiven = false;
    std::string format;  // --format NAME: the image is opened as that disk format
    std::optional<ContainerKind> container;  // --container TYPE: the image is a container of that kind
};

using VerbRun = std::function<int(Session& state, const Options& options)>;
using AddVerb = void (*)(CLI::App& app, VerbRun& chosen);

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // a host failure, or a refusal the prompt has shown
inline constexpr int kExitUsage = 2;   // wrong arguments

// The lines every help text ends with.
inline constexpr const char* kExitCodesHelp =
    "The program's options --folder DIR, --format NAME, --container TYPE, --yes and --no may stand before or after "
    "the verb.\n"
    "Results go to standard output, messages and questions to standard error.\n"
    "Exit codes: 0 done, 1 refused or failed, 2 wrong arguments.";

// put and rm: without --force, a write into a directory that does not read like one is refused.
inline constexpr const char* kForceHelp =
    "Write even when the directory does not read like a CP/M directory at the skew it is read at, or another "
    "skew reads it clearly better (without --force the change is refused: it could take blocks that files "
    "hold and damage them)";

// Prints "morvane-cli: <message>" to stderr; returns kExitFailed.
int Fail(const std::string& message);
// The exit code of an operation's outcome; a failure's message is printed.
int ExitCode(const Outcome& outcome);

void AddTypesVerb(CLI::App& app, VerbRun& chosen);
void AddHostVerb(CLI::App& app, VerbRun& chosen);
void AddLsVerb(CLI::App& app, VerbRun& chosen);
void AddPutVerb(CLI::App& app, VerbRun& chosen);
void AddGetVerb(CLI::App& app, VerbRun& chosen);
void AddRmVerb(CLI::App& app, VerbRun& chosen);
void AddMapVerb(CLI::App& app, VerbRun& chosen);
void AddDpbVerb(CLI::App& app, VerbRun& chosen);
void AddSkewVerb(CLI::App& app, VerbRun& chosen);
void AddConvertVerb(CLI::App& app, VerbRun& chosen);
void AddDesignVerb(CLI::App& app, VerbRun& chosen);
void AddCreateVerb(CLI::App& app, VerbRun& chosen);
void AddSavetypeVerb(CLI::App& app, VerbRun& chosen);
void AddDetectVerb(CLI::App& app, VerbRun& chosen);
void AddRenVerb(CLI::App& app, VerbRun& chosen);
void AddChattrVerb(CLI::App& app, VerbRun& chosen);
void AddCatVerb(CLI::App& app, VerbRun& chosen);
void AddCheckVerb(CLI::App& app, VerbRun& chosen);

}  // namespace morvane::cli
