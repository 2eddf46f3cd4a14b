/*
 * Turns an operation's outcome into the program's exit code, printing only a failure's message.
 */
#include "cli/cli.h"

#include <iostream>

namespace morvane::cli {

int Fail(const std::string& message) {
    std::cerr << "morvane-cli: " << message << "\n";
    return kExitFailed;
}

int ExitCode(const Outcome& outcome) {
    switch (outcome.kind) {
        case Outcome::Done:
            return kExitDone;
        // A refusal has already been shown by the prompt, so nothing more is printed.
        case Outcome::Refused:
            return kExitFailed;
        case Outcome::Failed:
            return Fail(outcome.error);
    }
    return kExitFailed;
}

}  // namespace morvane::cli
