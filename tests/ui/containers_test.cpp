// Container files in the main window: the host list labels them, "Filter" keeps them, a double-click
// opens one, and "Save as raw image" (on the caption row while a container is open) writes its disk
// as a raw image.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "support/container_fixtures.h"
#include "support/qt_test_program.h"
#include "support/window_rig.h"
#include "ui/main_window.h"

using namespace morvane;
using morvane::testing::ContainerFixtureFolder;
using morvane::testing::ReadFixture;
using morvane::testing::TempFolder;

namespace {

// The format the fixtures were made in, and no catalogue type: the containers open as it.
const char* const kIbm3740 =
    "diskdef ibm-3740\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 1024\n  maxdir 64\n  skew 6\n"
    "  boottrk 2\n  os 2.2\nend\n";

struct Rig : morvane::testing::WindowRig<LocalHostFiles> {
    explicit Rig(const std::string& fixtures)
        : WindowRig([&](const TempFolder& f) {
              f.Write("CPMDisks.txt", std::string());
              f.Write("diskdefs", std::string(kIbm3740));
              f.Write("DISK.IMD", ReadFixture(fixtures + "ibm3740.imd"));
              f.Write("COPY.TD0", ReadFixture(fixtures + "ibm3740.tele"));
              f.Write("PLAIN.IMG", ReadFixture(fixtures + "ibm3740.raw"));
              f.Write("notes.txt", std::string("TDL notes: a text that starts as Teledisk does\n"));
          }) {
        env.variables["XDG_CONFIG_HOME"] = config.Path("");
        QVERIFY(Show());
    }
    QPushButton* RawImageButton() const { return Find<QPushButton>("rawImageButton"); }
    TempFolder config;
};

}  // namespace

class ContainersTest : public QObject {
    Q_OBJECT
private slots:
    void HostListLabelsFiltersAndOpensContainers();
    void SaveAsRawImage();
};

void ContainersTest::HostListLabelsFiltersAndOpensContainers() {
    const std::string fixtures = ContainerFixtureFolder();
    if (fixtures.empty()) QSKIP("cpmtools or dsktrans missing");
    Rig rig(fixtures);
    const QStringList all = {"COPY.TD0       TD0, 77x26x128",
                             "CPMDisks.txt   0",
                             "DISK.IMD       IMD, 77x26x128",
                             "diskdefs       117",
                             "notes.txt      47",
                             "PLAIN.IMG      250K"};
    QCOMPARE(rig.Rows("hostList"), all);

    // "Filter": images of a catalogued length (none here) and containers that pass the check.
    rig.Find<QCheckBox>("filterBox")->setChecked(true);
    const QStringList filtered = {"COPY.TD0       TD0, 77x26x128", "DISK.IMD       IMD, 77x26x128"};
    QCOMPARE(rig.Rows("hostList"), filtered);

    rig.DoubleClickHostRow("DISK.IMD");
    QVERIFY(rig.prompt.Clean());
    QVERIFY(rig.state.disk.IsOpen());
    QCOMPARE(rig.Rows("imageList").size(), 3);  // A.BIN, B.TXT, C.COM
    // Once opened, the row tells the format the container holds.
    QCOMPARE(rig.Rows("hostList").value(1), QStringLiteral("DISK.IMD       IMD, 77x26x128, ibm-3740"));
}

void ContainersTest::SaveAsRawImage() {
    const std::string fixtures = ContainerFixtureFolder();
    if (fixtures.empty()) QSKIP("cpmtools or dsktrans missing");
    Rig rig(fixtures);
    QVERIFY(!rig.RawImageButton()->isVisible());
    const QRect captionAlone = rig.Find<QLabel>("captionLine")->geometry();

    // A raw image offers nothing to convert.
    rig.DoubleClickHostRow("PLAIN.IMG");
    QVERIFY(rig.state.disk.IsOpen());
    QVERIFY(!rig.RawImageButton()->isVisible());

    QTest::mouseClick(rig.Find<QPushButton>("closeButton"), Qt::LeftButton);
    rig.DoubleClickHostRow("COPY.TD0");
    QVERIFY(rig.state.disk.IsOpen());
    QVERIFY(rig.RawImageButton()->isVisible());
    // The button takes the caption line's right end; the format picker keeps its place.
    const QRect caption = rig.Find<QLabel>("captionLine")->geometry();
    const QRect button = rig.RawImageButton()->geometry();
    QCOMPARE(caption.left(), captionAlone.left());
    QVERIFY(caption.right() < button.left());
    QVERIFY(button.right() < rig.Find<QComboBox>("formatPicker")->geometry().left());
    QCOMPARE(button.right(), captionAlone.right());

    // A name in the host folder; the new file is the disk's sectors in track order, listed at once.
    rig.prompt.Answer("DISK.RAW");
    QTest::mouseClick(rig.RawImageButton(), Qt::LeftButton);
    QVERIFY(rig.prompt.Clean());
    QCOMPARE(rig.prompt.shown.back().title, std::string("Save as raw image"));
    QCOMPARE(rig.folder.Read("DISK.RAW"), ReadFixture(fixtures + "ibm3740.raw"));
    QVERIFY(rig.Rows("hostList").contains("DISK.RAW       250K"));

    // The usual question before a file is replaced; No leaves it.
    rig.folder.Write("DISK.RAW", std::string("keep"));
    rig.prompt.Answer("DISK.RAW").Answer("No");
    QTest::mouseClick(rig.RawImageButton(), Qt::LeftButton);
    QVERIFY(rig.prompt.Clean());
    QCOMPARE(rig.prompt.shown.back().text, "File '" + rig.folder.Path("DISK.RAW") + "' Exists\r\nOverwrite ?");
    QCOMPARE(rig.folder.Read("DISK.RAW"), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));

    // An empty answer ends it without a word.
    const std::size_t shown = rig.prompt.shown.size();
    rig.prompt.Answer("");
    QTest::mouseClick(rig.RawImageButton(), Qt::LeftButton);
    QCOMPARE(rig.prompt.shown.size(), shown + 1);

    // Closed, the button goes and the caption line has its room again.
    QTest::mouseClick(rig.Find<QPushButton>("closeButton"), Qt::LeftButton);
    QVERIFY(!rig.RawImageButton()->isVisible());
    QCOMPARE(rig.Find<QLabel>("captionLine")->geometry(), captionAlone);
}

MORVANE_QT_TEST(ContainersTest)
#include "containers_test.moc"
