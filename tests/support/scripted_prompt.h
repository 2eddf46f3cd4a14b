#pragma once
// A prompt that records every text and title shown and answers questions from a script.
// An unscripted question is answered No and noted in problems, which tests check.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/prompt.h"

namespace morvane::testing {

struct Shown {
    std::string kind;  // "message", "question", "question of several" (with the "to all" answers), "input" or "pick"
    std::string text;
    std::string title;
    bool operator==(const Shown&) const = default;
};

class ScriptedPrompt : public Prompt {
public:
    void Message(const std::string& text, const std::string& title) override { Show({"message", text, title}); }
    bool Question(const std::string& text, const std::string& title, QuestionKind kind) override {
        Show({"question", text, title});
        defaultButtons.push_back(kind == QuestionKind::Destructive ? "No" : "Yes");
        if (answers.empty()) {
            problems.push_back("unscripted question: " + title + ": " + text);
            return false;
        }
        if (answers.front() == "Yes to all" || answers.front() == "No to all")
            problems.push_back("\"" + answers.front() + "\" offered by a plain question: " + title + ": " + text);
        const bool yes = answers.front() == "Yes";
        answers.pop_front();
        return yes;
    }
    Reply QuestionOfSeveral(const std::string& text, const std::string& title, QuestionKind kind) override {
        Show({"question of several", text, title});
        defaultButtons.push_back(kind == QuestionKind::Destructive ? "No" : "Yes");
        if (answers.empty()) {
            problems.push_back("unscripted question: " + title + ": " + text);
            return Reply::No;
        }
        const std::string answer = answers.front();
        answers.pop_front();
        if (answer == "Yes") return Reply::Yes;
        if (answer == "Yes to all") return Reply::YesToAll;
        if (answer == "No to all") return Reply::NoToAll;
        return Reply::No;
    }
    std::string Input(const std::string& prompt, const std::string& title) override {
        Show({"input", prompt, title});
        if (answers.empty()) {
            problems.push_back("unscripted input: " + title + ": " + prompt);
            return {};
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // The answer is the text of the choice to pick, or "Cancel".
    std::optional<std::size_t> Pick(const std::string& text, const std::string& title,
                                    const std::vector<std::string>& choices) override {
        Show({"pick", text, title});
        offered.push_back(choices);
        if (answers.empty()) {
            problems.push_back("unscripted pick: " + title + ": " + text);
            return std::nullopt;
        }
        const std::string answer = answers.front();
        answers.pop_front();
        for (std::size_t k = 0; k < choices.size(); ++k)
            if (choices[k] == answer) return k;
        if (answer != "Cancel") problems.push_back("\"" + answer + "\" is not offered: " + title + ": " + text);
        return std::nullopt;
    }

    void Show(const Shown& box) {
        shown.push_back(box);
        if (onShown) onShown(box);
    }

    // Script the next answers: "Yes", "No", "Yes to all", "No to all", or the text for an input box.
    ScriptedPrompt& Answer(std::string a) {
        answers.push_back(std::move(a));
        return *this;
    }
    // Everything scripted was asked and nothing unscripted came up.
    bool Clean() const { return answers.empty() && problems.empty(); }

    std::vector<Shown> shown;
    std::function<void(const Shown&)> onShown;  // runs as each box comes up, as a user would look around
    std::vector<std::string> defaultButtons;  // per question asked: "Yes", or "No" for a destructive one
    std::deque<std::string> answers;
    std::vector<std::string> problems;
    std::vector<std::vector<std::string>> offered;  // per pick: the choices offered
};

}  // namespace morvane::testing
