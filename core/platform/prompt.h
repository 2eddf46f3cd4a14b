#pragma once
// The core's only way to talk to the user: the window shows real dialogs,
// the CLI answers from flags or the terminal, tests answer from a script.
#include <string>

namespace morvane {

// What answering Yes does. A Yes that deletes or replaces data is never given by a stray key: its
// question has No as the default button, and Escape answers No.
enum class QuestionKind { Plain, Destructive };

class Prompt {
public:
    virtual ~Prompt() = default;
    // A message box with an OK button and no icon.
    virtual void Message(const std::string& text, const std::string& title) = 0;
    // A message box with Yes and No; only Yes returns true.
    virtual bool Question(const std::string& text, const std::string& title, QuestionKind kind) = 0;
    // An input box with an empty default; Cancel returns the empty text.
    virtual std::string Input(const std::string& prompt, const std::string& title) = 0;
};

}  // namespace morvane
