#include "ui/qt_prompt.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/display_text.h"

namespace morvane {

namespace {
// Messages quote host paths, which need not be UTF-8.
QString FromCore(const std::string& s) { return HostText(s); }
}  // namespace

void QtPrompt::Message(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, FromCore(title), FromCore(text), QMessageBox::Ok, parent_);
    box.exec();
}

bool QtPrompt::Question(const std::string& text, const std::string& title, QuestionKind kind) {
    QMessageBox box(QMessageBox::NoIcon, FromCore(title), FromCore(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(kind == QuestionKind::Destructive ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Reply QtPrompt::QuestionOfSeveral(const std::string& text, const std::string& title, QuestionKind kind) {
    QMessageBox box(QMessageBox::NoIcon, FromCore(title), FromCore(text),
                    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll, parent_);
    box.button(QMessageBox::YesToAll)->setText(QStringLiteral("Yes to &all"));
    box.button(QMessageBox::NoToAll)->setText(QStringLiteral("N&o to all"));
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
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent_, FromCore(title), FromCore(prompt), QLineEdit::Normal, QString(), &ok);
    if (!ok) return {};
    return answer.toUtf8().toStdString();
}

}  // namespace morvane
