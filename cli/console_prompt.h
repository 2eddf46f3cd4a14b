#pragma once
// The prompt of morvane-cli: messages go to stderr as "title: text"; questions are answered by
// --yes or --no, else asked on the terminal, else (no terminal) answered No.
#include "core/platform/prompt.h"

namespace morvane::cli {

class ConsolePrompt : public Prompt {
public:
    enum class Answer { Ask, Yes, No };
    explicit ConsolePrompt(Answer answer) : answer_(answer) {}

    void Message(const std::string& text, const std::string& title) override;
    // Asked on the terminal, anything but a y answers No, whatever the kind of question.
    bool Question(const std::string& text, const std::string& title, QuestionKind kind) override;
    // A line typed on the terminal; "" without a terminal.
    std::string Input(const std::string& prompt, const std::string& title) override;

private:
    Answer answer_;
};

}  // namespace morvane::cli
