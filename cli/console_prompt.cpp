/*
 * Runs the prompt on the console: everything shown goes to stderr, and a question's answer comes
 * from --yes or --no, else from a line typed on a terminal, else No. Standard input is read only
 * when it is a terminal, so piped input is never taken as an answer.
 */
#include "cli/console_prompt.h"

#include <iostream>
#include <string>

#include "core/transfer/several_files.h"
#include "core/transfer/write_guard.h"

#ifdef _WIN32
#include <io.h>
#define MORVANE_ISATTY _isatty
#else
#include <unistd.h>
#define MORVANE_ISATTY isatty
#endif

namespace morvane::cli {

namespace {

// Descriptor 0 is standard input; input that is piped or redirected is not a terminal.
bool StdinIsTerminal() { return MORVANE_ISATTY(0) != 0; }

std::string ReadTerminalLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return {};
    // A line ending in CR LF loses its CR, so the reply is compared as it was typed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

void ConsolePrompt::Message(const std::string& text, const std::string& title) {
    std::cerr << title << ": " << text << "\n";
    // These two titles get an extra line naming the command-line option that settles them.
    if (title == kCaseTwinsTitle) std::cerr << title << ": add --exact to take the one named byte for byte\n";
    if (title == kFormatDoubtTitle)
        std::cerr << title << ": name the disk's format with --format NAME (morvane-cli types lists the formats)\n";
}

bool ConsolePrompt::Question(const std::string& text, const std::string& title, QuestionKind) {
    std::cerr << title << ": " << text << " (Yes/No) ";
    bool yes = false;
    if (answer_ == Answer::Yes) {
        yes = true;
        std::cerr << "Yes\n";
    } else if (answer_ == Answer::No || !StdinIsTerminal()) {
        std::cerr << "No\n";
    } else {
        const std::string reply = ReadTerminalLine();
        // Only a reply that starts with y or Y is Yes: "yes" and "Yup" answer Yes, while an empty
        // line or end of input answers No.
        yes = !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y');
    }
    return yes;
}

std::string ConsolePrompt::Input(const std::string& prompt, const std::string& title) {
    std::cerr << title << ": " << prompt << " ";
    // The newline ends the prompt's line on stderr when nothing will be typed.
    if (!StdinIsTerminal()) {
        std::cerr << "\n";
        return {};
    }
    return ReadTerminalLine();
}

}  // namespace morvane::cli
