// The format picker beside the caption line: it lists the open image's candidates best first, ties
// marked, with the one in use current; picking one opens the image again as it, keeps the caption and
// remembers the choice for the file, which the next opening uses.

// Before any Qt header: Qt's `slots` keyword would take a name the image builders use.
// clang-format off
#include "support/qt_test_program.h"
#include "support/filled_image.h"
// clang-format on

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/opening/chosen_format.h"
#include "support/window_rig.h"
#include "ui/main_window.h"

using namespace morvane;
using morvane::testing::kDefaultType;
using morvane::testing::TempFolder;

namespace {

// The catalogue's 8" type with blocks of 2 KB: a file of one block reads alike either way, but its data
// lies elsewhere.
const char* const kTwoKBlocks =
    "diskdef sssd-2k\n  seclen 128\n  tracks 77\n  sectrk 26\n  blocksize 2048\n  maxdir 64\n"
    "  boottrk 2\n  os 2.2\nend\n";

struct Rig : morvane::testing::WindowRig<LocalHostFiles> {
    Rig()
        : WindowRig([](const TempFolder& f) {
              f.Write("diskdefs", std::string(kTwoKBlocks));
              f.Write("ONE.DSK", morvane::testing::FilledImage(kDefaultType, 1));
          }) {
        env.variables["XDG_CONFIG_HOME"] = config.Path("");
        QVERIFY(Show());
    }
    void Open(const char* name) {
        QTest::mouseClick(Find<QPushButton>("closeButton"), Qt::LeftButton);
        DoubleClickHostRow(name);
        QVERIFY(state.disk.IsOpen());
    }
    QComboBox* Picker() const { return Find<QComboBox>("formatPicker"); }
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < Picker()->count(); ++i) items << Picker()->itemText(i);
        return items;
    }
    TempFolder config;
};

}  // namespace

class FormatPickerTest : public QObject {
    Q_OBJECT
private slots:
    void PickingAFormatReopensTheImageAndRemembersIt();
};

void FormatPickerTest::PickingAFormatReopensTheImageAndRemembersIt() {
    Rig rig;
    QVERIFY(!rig.Picker()->isEnabled());
    rig.Open("ONE.DSK");
    const QString type = "8\" SSSD 77x26x128, 243K (" + QString::fromStdString(rig.state.catalogue.path) + ")  tied";
    const QString twoK = "sssd-2k (" + QString::fromStdString(rig.folder.Path("diskdefs")) + ":1)  tied";
    QCOMPARE(rig.Items(), (QStringList{type, twoK}));
    QCOMPARE(rig.Picker()->currentText(), type);
    QVERIFY(rig.Picker()->isEnabled());
    const QString caption = rig.Find<QLabel>("captionLine")->text();

    emit rig.Picker()->activated(1);
    QVERIFY(rig.prompt.Clean());
    QCOMPARE(rig.state.disk.formatName, std::string("sssd-2k"));
    QVERIFY(rig.state.disk.formatNamed);
    // The caption names the format the image is read as now.
    const QString typeName = "8\" SSSD 77x26x128, 243K";
    QVERIFY(caption.endsWith("ONE.DSK        " + typeName));
    QCOMPARE(rig.Find<QLabel>("captionLine")->text(), caption.left(caption.size() - typeName.size()) + "sssd-2k");
    QCOMPARE(rig.Picker()->currentText(), twoK);
    // The same directory: the file is listed as before.
    QCOMPARE(rig.Rows("imageList").size(), 1);
    const auto key = KeyOfImage(rig.files, rig.folder.Path("ONE.DSK"));
    QVERIFY(key);
    QCOMPARE(
        RecallFormat(rig.env, rig.files, *key),
        (std::optional<ChosenFormat>{{ChosenFormat::Kind::Format, "sssd-2k", rig.folder.Path("diskdefs") + ":1"}}));

    // Opened again, the file is read as the format picked, remembered: it decides between the layouts
    // that read alike, the other checks before a write still standing.
    rig.Open("ONE.DSK");
    QCOMPARE(rig.state.disk.formatName, std::string("sssd-2k"));
    QVERIFY(!rig.state.disk.formatNamed);
    QCOMPARE(rig.state.disk.rememberedLayout, LayoutText(rig.state.disk));
    QCOMPARE(rig.Picker()->currentText(), twoK);

    // Closed, the picker offers nothing.
    QTest::mouseClick(rig.Find<QPushButton>("closeButton"), Qt::LeftButton);
    QCOMPARE(rig.Picker()->count(), 0);
    QVERIFY(!rig.Picker()->isEnabled());
}

MORVANE_QT_TEST(FormatPickerTest)
#include "format_picker_test.moc"
