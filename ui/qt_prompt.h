#pragma once
#include <QWidget>

#include "core/platform/prompt.h"

namespace morvane {

// Real dialogs: no icon, the exact text and title; only Yes confirms.
class QtPrompt : public Prompt {
public:
    explicit QtPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void Message(const std::string& text, const std::string& title) override;
    // A destructive question has No as its default button; Escape answers No to every question.
    bool Question(const std::string& text, const std::string& title, QuestionKind kind) override;
    // Yes, "Yes to all", No and "No to all"; the default button and Escape as for Question.
    Reply QuestionOfSeveral(const std::string& text, const std::string& title, QuestionKind kind) override;
    std::string Input(const std::string& prompt, const std::string& title) override;

private:
    QWidget* parent_;
};

}  // namespace morvane
