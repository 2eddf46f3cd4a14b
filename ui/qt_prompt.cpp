/*
 * Puts the core's messages, questions, text input and pick list up as modal Qt dialogs over a
 * parent widget that can be swapped. Core strings are converted with HostText, and typed input
 * comes back as UTF-8. Each dialog is made at least as wide as its title bar needs, a width
 * measured by DialogWidthForTitle in TitleBarFont. Message boxes get that width from a spacer
 * added to their grid. DialogsOver swaps a QtPrompt's parent while it lives and restores the
 * earlier one when destroyed, so nested instances must end in reverse order.
 */
#include "ui/qt_prompt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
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
    // When the box's layout is not a QGridLayout, nothing is added and the box keeps its natural
    // width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // The spacer takes a new row below everything and spans every column; it is zero high, and its
    // Minimum policy lets the box grow but never shrink below the title width.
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
    // For example, a title 200 pixels wide in a font with 16-pixel lines needs 200 + 8 × 16 = 328
    // pixels.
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
    // Enter on a destructive question answers No unless the user moves to Yes.
    box.setDefaultButton(kind == QuestionKind::Destructive ? QMessageBox::No : QMessageBox::Yes);
    // Escape, and closing the box, give No.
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
    // Any result other than the three named ones, including No and an escaped box, falls to the
    // default and yields No.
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
    // A cancelled dialog gives an empty string, just as an accepted empty entry does.
    if (box.exec() != QDialog::Accepted) return {};
    return box.textValue().toUtf8().toStdString();
}

std::optional<std::size_t> QtPrompt::Pick(const std::string& text, const std::string& title,
                                          const std::vector<std::string>& choices) {
    QDialog box(parent_);
    box.setObjectName(QStringLiteral("pickDialog"));
    box.setWindowTitle(FromCore(title));
    auto* label = new QLabel(FromCore(text), &box);
    label->setObjectName(QStringLiteral("pickText"));
    label->setWordWrap(true);
    // None is picked until the user picks one: a stray Enter answers Cancel.
    auto* list = new QListWidget(&box);
    list->setObjectName(QStringLiteral("pickList"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (const std::string& choice : choices) list->addItem(FromCore(choice));
    // With no current row, Enter cannot pick anything by accident.
    list->setCurrentRow(-1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->setObjectName(QStringLiteral("pickButtons"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    // OK stays disabled and is not auto-default, while Cancel is the default, until a row is
    // selected.
    ok->setEnabled(false);
    ok->setAutoDefault(false);
    cancel->setDefault(true);
    // Once a row is selected, OK becomes enabled and the default, so Enter confirms; clearing the
    // selection hands the default back to Cancel.
    QObject::connect(list, &QListWidget::itemSelectionChanged, &box, [=] {
        const bool picked = !list->selectedItems().isEmpty();
        ok->setEnabled(picked);
        ok->setDefault(picked);
        cancel->setDefault(!picked);
    });
    // Double-click or Enter on an item accepts only when a row is selected.
    QObject::connect(list, &QListWidget::itemActivated, &box, [&box, list] {
        if (!list->selectedItems().isEmpty()) box.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    // Never wider than the screen it opens on, so OK and Cancel stay on it; long choices scroll.
    const QScreen* screen = parent_ ? parent_->screen() : QGuiApplication::primaryScreen();
    // 1024 pixels is the cap when no screen is found.
    const int widest = screen ? screen->availableGeometry().width() : 1024;
    // The 40 pixels leave room beside the longest choice's text.
    const int wanted = std::max(DialogWidthForTitle(box.windowTitle()), list->sizeHintForColumn(0) + 40);
    box.setMaximumWidth(widest);
    box.resize(std::min(wanted, widest), box.sizeHint().height());
    // The selection is checked again, so an accept with nothing selected still returns no pick.
    if (box.exec() != QDialog::Accepted || list->selectedItems().isEmpty()) return std::nullopt;
    // Items were added in the order of choices, so the row number is the index into choices.
    return static_cast<std::size_t>(list->row(list->selectedItems().front()));
}

// For any Prompt that is not a QtPrompt, prompt_ stays null and neither constructor nor destructor
// touches anything.
DialogsOver::DialogsOver(Prompt& prompt, QWidget* window) : prompt_(dynamic_cast<QtPrompt*>(&prompt)) {
    if (!prompt_) return;
    before_ = prompt_->Parent();
    prompt_->SetParent(window);
}

DialogsOver::~DialogsOver() {
    // Restores the parent saved at construction, even if it is null.
    if (prompt_) prompt_->SetParent(before_);
}

}  // namespace morvane
