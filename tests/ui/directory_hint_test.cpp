// The directory hint over the image list: it stands exactly when another skew or type reads the
// directory clearly better, and its button carries the offer out.

// Before any Qt header: Qt's `slots` keyword would take a name the image builders use.
// clang-format off
#include "support/qt_test_program.h"
#include "support/filled_image.h"
// clang-format on

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "support/window_rig.h"
#include "ui/main_window.h"

using namespace morvane;
using morvane::testing::kDefaultType;
using morvane::testing::TempFolder;

namespace {

// The same size with 2 KB blocks: an 8" image of 1 KB blocks read as this reads worse.
const char* const kTwoKLine = "00E90300 1A00040F0178007F00C00020000200 = 8\" SSSD 2K blocks\r\n";

struct Rig : morvane::testing::WindowRig<LocalHostFiles> {
    explicit Rig(bool twoTypes = false)
        : WindowRig([twoTypes](const TempFolder& f) {
              const Bytes plain = morvane::testing::FilledImage(kDefaultType, 14);
              f.Write("PLAIN.DSK", plain);
              f.Write("SKEWED.DSK", morvane::testing::StoredAtSkew(plain, 26, 6));
              f.WriteSized("EMPTY.DSK", morvane::testing::kSsSdBytes);
              if (twoTypes) f.Write("CPMDisks.txt", std::string(morvane::testing::kSsSdLine) + kTwoKLine);
          }) {
        QVERIFY(Show());
    }
    // Opens a host file as the image, as a double-click on its row does, after closing the open one.
    void Open(const char* name) {
        QTest::mouseClick(Find<QPushButton>("closeButton"), Qt::LeftButton);
        DoubleClickHostRow(name);
        QVERIFY(state.disk.IsOpen());
    }
    bool HintShown() const { return Find("directoryHint")->isVisible(); }
    QString HintText() const { return Find<QLabel>("directoryHintText")->text(); }
    QPushButton* HintButton() const { return Find<QPushButton>("directoryHintButton"); }
    QStringList Names() const {
        QStringList names;
        for (const QString& row : Rows("imageList")) names << row.section(' ', 0, 0);
        return names;
    }
};

QStringList Fourteen() {
    QStringList names;
    for (int i = 1; i <= 14; ++i) names << QString("FILE%1.TXT").arg(i, 2, 10, QChar('0'));
    return names;
}

}  // namespace

class DirectoryHintTest : public QObject {
    Q_OBJECT
private slots:
    void SkewHintStandsOnlyWhenAnotherSkewReadsBetter();
    void TypeHintOpensTheImageAgainAsTheBetterType();
};

void DirectoryHintTest::SkewHintStandsOnlyWhenAnotherSkewReadsBetter() {
    Rig rig;
    const QRect listPlace = rig.Find("imageList")->geometry();
    for (const char* quiet : {"PLAIN.DSK", "EMPTY.DSK"}) {
        rig.Open(quiet);
        QVERIFY2(!rig.HintShown(), quiet);
    }

    rig.Open("SKEWED.DSK");
    QVERIFY(rig.HintShown());
    QVERIFY(rig.Names() != Fourteen());
    QCOMPARE(rig.HintText(), QString("Directory reads better at skew 6"));
    QCOMPARE(rig.HintButton()->text(), QString("Use skew 6"));
    // Laid over the list's bottom edge; nothing moved, and the skew stays until the user asks.
    QCOMPARE(rig.Find("imageList")->geometry(), listPlace);
    QVERIFY(listPlace.contains(rig.Find("directoryHint")->geometry()));
    QCOMPARE(rig.Find<QScrollBar>("skewScrollBar")->value(), 0);
    QVERIFY(!rig.Find("skewScrollBar")->isVisible());

    QTest::mouseClick(rig.HintButton(), Qt::LeftButton);
    QCOMPARE(rig.Find<QScrollBar>("skewScrollBar")->value(), 6);
    for (const char* tool : {"skewScrollBar", "skewValueBox", "saveSkewedButton"})
        QVERIFY2(rig.Find(tool)->isVisible(), tool);
    QVERIFY(rig.state.skewToolsShown);
    QCOMPARE(rig.Names(), Fourteen());
    QVERIFY(!rig.HintShown());
    QVERIFY(rig.prompt.Clean());
}

void DirectoryHintTest::TypeHintOpensTheImageAgainAsTheBetterType() {
    Rig rig(true);
    rig.Open("PLAIN.DSK");  // opening takes the later line of the size: 2 KB blocks
    QCOMPARE(rig.state.disk.BSH, 4);
    QVERIFY(rig.HintShown());
    QCOMPARE(rig.HintText(), QString("Type '8\" SSSD 77x26x128, 243K' reads this directory better"));
    QCOMPARE(rig.HintButton()->text(), QString("Use this type"));

    QTest::mouseClick(rig.HintButton(), Qt::LeftButton);
    QCOMPARE(rig.state.disk.BSH, 3);
    QVERIFY(!rig.state.disk.imageFile->ReadOnly());
    QCOMPARE(rig.Names(), Fourteen());
    QVERIFY(!rig.HintShown());
    QVERIFY(rig.prompt.Clean());
}

MORVANE_QT_TEST(DirectoryHintTest)
#include "directory_hint_test.moc"
