// The progress dialog of long operations, offscreen: shown only at a step that comes half a second
// after the first, never by itself in between (a question asked meanwhile stays answerable), and
// Cancel stops the operation at its next step.
#include "ui/qt_progress.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "support/qt_test_program.h"

using namespace morvane;

class QtProgressTest : public QObject {
    Q_OBJECT
private slots:
    void AppearsAtAStepHalfASecondOnAndCancelStops();
};

void QtProgressTest::AppearsAtAStepHalfASecondOnAndCancelStops() {
    QWidget window;
    {
        QtProgress late(&window, QStringLiteral("Delete"));
        QVERIFY(late.Advance(0, 10));
        // The events run past the half second, as while a question waits: no dialog comes up.
        QTest::qWait(QtProgress::kShowAfterMilliseconds + 100);
        QVERIFY(!late.Dialog());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(late.Advance(1, 10));
        QVERIFY(late.Dialog() && late.Dialog()->isVisible());
    }
    {
        QtProgress finished(&window, QStringLiteral("Delete"), 0);
        QVERIFY(finished.Advance(10, 10));
        QVERIFY(!finished.Dialog());  // nothing left to wait for
    }

    // Shown at the first step, so the test need not wait.
    QtProgress progress(&window, QStringLiteral("Create"), 0);
    progress.Working("BIG.IMG");
    QVERIFY(progress.Advance(1, 4));
    QProgressDialog* dialog = progress.Dialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Create"));
    QCOMPARE(dialog->labelText(), QStringLiteral("BIG.IMG"));
    QCOMPARE(dialog->value(), 250);
    QVERIFY(dialog->isModal());

    auto* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!progress.Advance(2, 4));
    QVERIFY(!progress.Advance(3, 4));  // stopped stays stopped
}

MORVANE_QT_TEST(QtProgressTest)
#include "qt_progress_test.moc"
