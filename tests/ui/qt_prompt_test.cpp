// The real message boxes, offscreen: which button Enter and Escape press.
#include "ui/qt_prompt.h"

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

QTEST_MAIN(QtPromptTest)
#include "qt_prompt_test.moc"
