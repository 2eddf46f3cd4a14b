#pragma once
// The core's only way to talk to the user: the window shows real dialogs,
// the CLI answers from flags or the terminal, tests answer from a script.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// What answering Yes does. A Yes that deletes or replaces data is never given by a stray key: its
// question has No as the default button, and Escape answers No.
enum class QuestionKind { Plain, Destructive };

// The answer to a question about one of several files handled in turn: "Yes to all" and "No to all"
// answer the same question about every later file as well.
enum class Reply { Yes, No, YesToAll, NoToAll };

class Prompt {
public:
    virtual ~Prompt() = default;
    // A message box with an OK button and no icon.
    virtual void Message(const std::string& text, const std::string& title) = 0;
    // A message box with Yes and No; only Yes returns true.
    virtual bool Question(const std::string& text, const std::string& title, QuestionKind kind) = 0;
    // The same question about one of several files, with "Yes to all" and "No to all" beside Yes and
    // No. A prompt that offers only Yes and No asks the plain question.
    virtual Reply QuestionOfSeveral(const std::string& text, const std::string& title, QuestionKind kind) {
        return Question(text, title, kind) ? Reply::Yes : Reply::No;
    }
    // An input box with an empty default; Cancel returns the empty text.
    virtual std::string Input(const std::string& prompt, const std::string& title) = 0;
    // A list to pick one of, the first one offered; the place of the one picked, none for Cancel. A
    // prompt that offers no list picks none.
    virtual std::optional<std::size_t> Pick(const std::string&, const std::string&, const std::vector<std::string>&) {
        return std::nullopt;
    }
};

}  // namespace morvane
