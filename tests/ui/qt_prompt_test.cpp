// The real message boxes, offscreen: which button Enter and Escape press, and room for the title.
#include "ui/qt_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/qt_test_program.h"

using namespace morvane;

class QtPromptTest : public QObject {
    Q_OBJECT
private slots:
    void EnterAndEscapeNeverConfirmADestructiveQuestion();
    void AQuestionOfSeveralOffersTheAnswersToAll();
    void EveryBoxIsWideEnoughForItsTitle_data();
    void EveryBoxIsWideEnoughForItsTitle();
};

// Asks the question and, once its box is up, notes its default button and presses the key.
static bool AskAndPress(QuestionKind kind, Qt::Key key, QString* defaultButton) {
    QtPrompt prompt;
    // The zero-delay timer fires only once an event loop runs, and here that is the loop of the
    // modal box Question opens, so the lambda finds that box as the active modal widget; the
    // locals it captures by reference stay valid only while Question is still running.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no message box up nothing is pressed and defaultButton stays empty, so the caller's
        // comparison fails instead of passing by accident.
        if (!box) return;
        *defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
        QTest::keyClick(box, key);
    });
    // The result is whatever the pressed key answered, after the timer lambda has already recorded
    // the default button.
    return prompt.Question("Delete File 'FOO.TXT'", "DELETE?", kind);
}

// Only a Plain question answered with Return gives yes: a Destructive question defaults to No so
// Return says no, and Escape says no for both kinds even when Yes is the default.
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
        // A fresh prompt and timer are made for each case, so a box left from one case cannot
        // answer the next.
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
        // Ampersands mark mnemonic letters in Qt button texts, so "&Yes" is recorded as "Yes";
        // sorting makes the list independent of the order the box lays its buttons out in.
        for (QAbstractButton* button : box->buttons()) *buttons << button->text().remove('&');
        buttons->sort();
        *defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove('&') == press) return button->click();
        // An empty press text matches no button, which is how a case asks for Escape instead of a
        // click.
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
    // Escape yields Reply::No for both kinds, although the Plain box's default button is Yes;
    // Destructive boxes default to No whichever answer is given.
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
        // Both kinds offer the same four answers, so only the default button tells them apart.
        QCOMPARE(buttons, (QStringList{"No", "No to all", "Yes", "Yes to all"}));
        QCOMPARE(defaultButton, QString::fromLatin1(c.defaultButton));
        QCOMPARE(reply, c.reply);
    }
}

// The kind column picks which QtPrompt method the test calls; the rows mix texts wider than their
// titles with a title far longer than its text.
void QtPromptTest::EveryBoxIsWideEnoughForItsTitle_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("message, text wider than its title") << "message"
                                                        << "Not enough directory entries"
                                                        << "No Space";
    QTest::newRow("message, short text") << "message"
                                         << "Enter File Name first"
                                         << "Data Missing";
    QTest::newRow("question, two short lines") << "question"
                                               << "Disk Type not saved.\r\nDo you wish to exit?"
                                               << "Unfinished Business";
    QTest::newRow("question of several") << "several"
                                         << "Delete File 'A.TXT'"
                                         << "DELETE?";
    QTest::newRow("input") << "input"
                           << "Enter new Skew Value or 0 for no skew"
                           << "Save Skewed file";
    QTest::newRow("message, long title") << "message"
                                         << "x"
                                         << "A title far longer than the text under it";
}

// A window manager's title bar shows the title beside an icon and three buttons, each about a line of
// its font high and wide.
void QtPromptTest::EveryBoxIsWideEnoughForItsTitle() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QtPrompt prompt;
    int width = 0;
    // The width is read before Escape closes the box; if no modal widget comes up it stays 0 and
    // the check below fails.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        width = box->width();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // The prompt methods take std::string, so both texts are converted once and reused by
    // whichever call matches.
    const std::string t = text.toStdString(), ti = title.toStdString();
    // Exactly one of these four kinds matches each data row, so one box opens per row.
    if (kind == "message") prompt.Message(t, ti);
    if (kind == "question") prompt.Question(t, ti, QuestionKind::Plain);
    if (kind == "several") prompt.QuestionOfSeveral(t, ti, QuestionKind::Destructive);
    if (kind == "input") prompt.Input(t, ti);
    const QFontMetrics metrics(TitleBarFont());
    // The title's advance plus six line heights covers the icon and three buttons at one line
    // each, with two more heights spare; for a title 200 pixels wide in a font with 16-pixel lines
    // the box must be at least 296 pixels wide.
    QVERIFY2(width >= metrics.horizontalAdvance(title) + 6 * metrics.height(),
             qPrintable(QString("%1 pixels for a title of %2 and a line of %3")
                            .arg(width)
                            .arg(metrics.horizontalAdvance(title))
                            .arg(metrics.height())));
}

MORVANE_QT_TEST(QtPromptTest)
#include "qt_prompt_test.moc"
