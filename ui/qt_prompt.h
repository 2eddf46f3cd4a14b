#pragma once
#include <QFont>
#include <QString>
#include <QWidget>

#include "core/platform/prompt.h"

namespace morvane {

// Room a window manager's title bar takes besides the title (its icon and three buttons), in lines of
// the title bar's font.
inline constexpr int kTitleBarButtonsInLines = 8;
// The font a title bar shows titles in, as far as the program can know it.
QFont TitleBarFont();
// The least width of a dialog whose title bar shows the whole title: the title in TitleBarFont and the
// bar's icon and buttons.
int DialogWidthForTitle(const QString& title);

// Real dialogs: no icon, the exact text and title, each at least as wide as its title needs; only Yes
// confirms.
class QtPrompt : public Prompt {
public:
    explicit QtPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    QWidget* Parent() const { return parent_; }
    void Message(const std::string& text, const std::string& title) override;
    // A destructive question has No as its default button; Escape answers No to every question.
    bool Question(const std::string& text, const std::string& title, QuestionKind kind) override;
    // Yes, "Yes to all", No and "No to all"; the default button and Escape as for Question.
    Reply QuestionOfSeveral(const std::string& text, const std::string& title, QuestionKind kind) override;
    std::string Input(const std::string& prompt, const std::string& title) override;
    // A list box of the choices, the first selected; Cancel picks none.
    std::optional<std::size_t> Pick(const std::string& text, const std::string& title,
                                    const std::vector<std::string>& choices) override;

private:
    QWidget* parent_;
};

// While it lives, the dialogs of `prompt` (when it is a QtPrompt) stand over `window`: a window of its
// own that asks something stays in front of the main window once the question is answered.
class DialogsOver {
public:
    DialogsOver(Prompt& prompt, QWidget* window);
    ~DialogsOver();
    DialogsOver(const DialogsOver&) = delete;
    DialogsOver& operator=(const DialogsOver&) = delete;

private:
    QtPrompt* prompt_;
    QWidget* before_ = nullptr;
};

}  // namespace morvane
