#include "ui/qt_prompt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "ui/display_text.h"

namespace morvane {

namespace {
// Messages quote host paths, which need not be UTF-8.
QString FromCore(const std::string& s) { return HostText(s); }

// A message box is as wide as its text and buttons; a short text under a long title would leave the
// title cut in the window manager's title bar. A spacer across the box's grid holds it wide enough.
void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(DialogWidthForTitle(box.windowTitle()), 0, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

}  // namespace

QFont TitleBarFont() {
    // The face Qt itself measures titles in; title bars often show them bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

int DialogWidthForTitle(const QString& title) {
    const QFontMetrics metrics(TitleBarFont());
    return metrics.horizontalAdvance(title) + kTitleBarButtonsInLines * metrics.height();
}

void QtPrompt::Message(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, FromCore(title), FromCore(text), QMessageBox::Ok, parent_);
    FitTitle(box);
    box.exec();
}

bool QtPrompt::Question(const std::string& text, const std::string& title, QuestionKind kind) {
    QMessageBox box(QMessageBox::NoIcon, FromCore(title), FromCore(text), QMessageBox::Yes | QMessageBox::No, parent_);
    FitTitle(box);
    box.setDefaultButton(kind == QuestionKind::Destructive ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Reply QtPrompt::QuestionOfSeveral(const std::string& text, const std::string& title, QuestionKind kind) {
    QMessageBox box(QMessageBox::NoIcon, FromCore(title), FromCore(text),
                    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll, parent_);
    box.button(QMessageBox::YesToAll)->setText(QStringLiteral("Yes to &all"));
    box.button(QMessageBox::NoToAll)->setText(QStringLiteral("N&o to all"));
    FitTitle(box);
    box.setDefaultButton(kind == QuestionKind::Destructive ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Reply::Yes;
        case QMessageBox::YesToAll:
            return Reply::YesToAll;
        case QMessageBox::NoToAll:
            return Reply::NoToAll;
        default:
            return Reply::No;
    }
}

std::string QtPrompt::Input(const std::string& prompt, const std::string& title) {
    QInputDialog box(parent_);
    box.setWindowTitle(FromCore(title));
    box.setLabelText(FromCore(prompt));
    box.setInputMode(QInputDialog::TextInput);
    box.setMinimumWidth(DialogWidthForTitle(box.windowTitle()));
    if (box.exec() != QDialog::Accepted) return {};
    return box.textValue().toUtf8().toStdString();
}

std::optional<std::size_t> QtPrompt::Pick(const std::string& text, const std::string& title,
                                          const std::vector<std::string>& choices) {
    QInputDialog box(parent_);
    box.setObjectName(QStringLiteral("pickDialog"));
    box.setWindowTitle(FromCore(title));
    box.setLabelText(FromCore(text));
    QStringList items;
    for (const std::string& choice : choices) items << FromCore(choice);
    box.setComboBoxItems(items);
    box.setComboBoxEditable(false);
    box.setOption(QInputDialog::UseListViewForComboBoxItems);
    box.setMinimumWidth(DialogWidthForTitle(box.windowTitle()));
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    const auto picked = items.indexOf(box.textValue());
    if (picked < 0) return std::nullopt;
    return static_cast<std::size_t>(picked);
}

DialogsOver::DialogsOver(Prompt& prompt, QWidget* window) : prompt_(dynamic_cast<QtPrompt*>(&prompt)) {
    if (!prompt_) return;
    before_ = prompt_->Parent();
    prompt_->SetParent(window);
}

DialogsOver::~DialogsOver() {
    if (prompt_) prompt_->SetParent(before_);
}

}  // namespace morvane
