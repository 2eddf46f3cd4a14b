#pragma once
// A prompt that records every text and title shown and answers questions from a script.
// An unscripted question is answered No and noted in problems, which tests check.
#include <deque>
#include <string>
#include <vector>

#include "core/platform/prompt.h"

namespace morvane::testing {

struct Shown {
    std::string kind;  // "message", "question" or "input"
    std::string text;
    std::string title;
    bool operator==(const Shown&) const = default;
};

class ScriptedPrompt : public Prompt {
public:
    void Message(const std::string& text, const std::string& title) override {
        shown.push_back({"message", text, title});
    }
    bool Question(const std::string& text, const std::string& title, QuestionKind kind) override {
        shown.push_back({"question", text, title});
        defaultButtons.push_back(kind == QuestionKind::Destructive ? "No" : "Yes");
        if (answers.empty()) {
            problems.push_back("unscripted question: " + title + ": " + text);
            return false;
        }
        const bool yes = answers.front() == "Yes";
        answers.pop_front();
        return yes;
    }
    std::string Input(const std::string& prompt, const std::string& title) override {
        shown.push_back({"input", prompt, title});
        if (answers.empty()) {
            problems.push_back("unscripted input: " + title + ": " + prompt);
            return {};
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Script the next answers: "Yes", "No", or the text for an input box.
    ScriptedPrompt& Answer(std::string a) {
        answers.push_back(std::move(a));
        return *this;
    }
    // Everything scripted was asked and nothing unscripted came up.
    bool Clean() const { return answers.empty() && problems.empty(); }

    std::vector<Shown> shown;
    std::vector<std::string> defaultButtons;  // per question asked: "Yes", or "No" for a destructive one
    std::deque<std::string> answers;
    std::vector<std::string> problems;
};

}  // namespace morvane::testing
