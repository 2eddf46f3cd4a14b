#pragma once
// morvane-cli verbs.
//
// Each verb lives in its own file, cli/verb_<name>.cpp, as one function
//     int Verb<Name>(AppState& state, const Options& options, const Args& args);
// where options are what came before the verb's name and args the words after it. A verb prints
// its results to stdout, reports errors through Fail (or UsageError for wrong arguments) and
// returns the exit code. To add a verb: declare it below and add one line
// {"name", Verb<Name>, "arguments"} to kVerbs in cli/main.cpp.
// The state is ready when a verb runs: hostFolder set from --folder, layoutBusy false, questions
// answered by the console prompt (--yes, --no, the terminal, else No).
#include <string>
#include <vector>

#include "core/result.h"
#include "core/state.h"

namespace morvane::cli {

using Args = std::vector<std::string>;

// The options before the verb's name, as far as verbs need them.
struct Options {
    // --folder was given, so the host folder is the user's choice; without it the host folder is the
    // current folder, and a verb's IMAGE argument lends its own folder instead.
    bool folderGiven = false;
};

using VerbFunction = int (*)(AppState& state, const Options& options, const Args& args);

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // a host failure, or a refusal the prompt has shown
inline constexpr int kExitUsage = 2;

// Prints "morvane-cli: <message>" to stderr; returns kExitFailed.
int Fail(const std::string& message);
// Prints "usage: morvane-cli [--folder DIR] [--yes|--no] <verb> <arguments>" to stderr; returns kExitUsage.
int UsageError(const std::string& verb, const std::string& arguments);
// The exit code of an operation's outcome; a failure's message is printed.
int ExitCode(const Outcome& outcome);

int VerbTypes(AppState& state, const Options& options, const Args& args);
int VerbHost(AppState& state, const Options& options, const Args& args);
int VerbLs(AppState& state, const Options& options, const Args& args);
int VerbPut(AppState& state, const Options& options, const Args& args);
int VerbGet(AppState& state, const Options& options, const Args& args);
int VerbRm(AppState& state, const Options& options, const Args& args);
int VerbDesign(AppState& state, const Options& options, const Args& args);
int VerbCreate(AppState& state, const Options& options, const Args& args);
int VerbSavetype(AppState& state, const Options& options, const Args& args);

}  // namespace morvane::cli
