// The real message boxes, offscreen: which button Enter and Escape press.
#include "ui/qt_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace morvane;

class QtPromptTest : public QObject {
    Q_OBJECT
private slots:
    void EnterAndEscapeNeverConfirmADestructiveQuestion();
    void AQuestionOfSeveralOffersTheAnswersToAll();
};

// Asks the question and, once its box is up, notes its default button and presses the key.
static bool AskAndPress(QuestionKind kind, Qt::Key key, QString* defaultButton) {
    QtPrompt prompt;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        *defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
        QTest::keyClick(box, key);
    });
    return prompt.Question("Delete File 'FOO.TXT'", "DELETE?", kind);
}

void QtPromptTest::EnterAndEscapeNeverConfirmADestructiveQuestion() {
    struct Case {
        QuestionKind kind;
        Qt::Key key;
        const char* defaultButton;
        bool yes;
    };
    const Case cases[] = {
        {QuestionKind::Destructive, Qt::Key_Return, "No", false},
        {QuestionKind::Destructive, Qt::Key_Escape, "No", false},
        {QuestionKind::Plain, Qt::Key_Return, "Yes", true},
        {QuestionKind::Plain, Qt::Key_Escape, "Yes", false},
    };
    for (const Case& c : cases) {
        QString defaultButton;
        const bool yes = AskAndPress(c.kind, c.key, &defaultButton);
        QCOMPARE(defaultButton, QString::fromLatin1(c.defaultButton));
        QCOMPARE(yes, c.yes);
    }
}

// Asks about one of several files and, once the box is up, notes its buttons and default button and
// presses the button with the text given (or Escape when there is none).
static Reply AskOfSeveralAndPress(QuestionKind kind, const QString& press, QStringList* buttons,
                                  QString* defaultButton) {
    QtPrompt prompt;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* button : box->buttons()) *buttons << button->text().remove('&');
        buttons->sort();
        *defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove('&') == press) return button->click();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    return prompt.QuestionOfSeveral("Delete File 'FOO.TXT'", "DELETE?", kind);
}

void QtPromptTest::AQuestionOfSeveralOffersTheAnswersToAll() {
    struct Case {
        QuestionKind kind;
        const char* press;
        const char* defaultButton;
        Reply reply;
    };
    const Case cases[] = {
        {QuestionKind::Destructive, "Yes", "No", Reply::Yes},
        {QuestionKind::Destructive, "Yes to all", "No", Reply::YesToAll},
        {QuestionKind::Destructive, "No", "No", Reply::No},
        {QuestionKind::Destructive, "No to all", "No", Reply::NoToAll},
        {QuestionKind::Destructive, "", "No", Reply::No},  // Escape
        {QuestionKind::Plain, "", "Yes", Reply::No},
    };
    for (const Case& c : cases) {
        QStringList buttons;
        QString defaultButton;
        const Reply reply = AskOfSeveralAndPress(c.kind, QString::fromLatin1(c.press), &buttons, &defaultButton);
        QCOMPARE(buttons, (QStringList{"No", "No to all", "Yes", "Yes to all"}));
        QCOMPARE(defaultButton, QString::fromLatin1(c.defaultButton));
        QCOMPARE(reply, c.reply);
    }
}

QTEST_MAIN(QtPromptTest)
#include "qt_prompt_test.moc"
