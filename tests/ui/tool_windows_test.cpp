// The main window's tools offscreen: the Disk Parameter Block window, the viewing skew and "Save
// Skewed", and the "Map" window.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/disk/addressing.h"
#include "core/disk/directory_entry.h"
#include "core/platform/host_files.h"
#include "core/platform/host_path.h"
#include "core/tools/disk_information.h"
#include "support/disk_image.h"
#include "support/qt_test_program.h"
#include "support/window_rig.h"
#include "ui/dpb_window.h"
#include "ui/main_window.h"
#include "ui/map_window.h"

using namespace morvane;
using morvane::testing::kSsSdBytes;
using morvane::testing::TempFolder;

namespace {

// An 8" image whose files were written through the skew-6 table. Directory sector 3 lies in physical
// sector 19, which the plain order does not read as directory.
std::vector<unsigned char> SkewSixImage() {
    using morvane::testing::entry;
    OpenDisk disk;
    // The blank image is loaded into disk, and the returned record file holds the bytes that the
    // entries written below change.
    MemoryRecordFile& file = morvane::testing::LoadBlankImage(disk, morvane::testing::kDefaultType, 6);
    (void)WriteDirEntry(disk, 0, entry("FIRST", "TXT", 0, 0, 8, {2}));
    (void)WriteDirEntry(disk, 4, entry("SECOND", "TXT", 0, 0, 8, {3}));
    (void)WriteDirEntry(disk, 12, entry("THIRD", "COM", 1, 0, 8, {4}));
    // The bytes are copied out after all three entries are written, so the file written to
    // SKEW6.DSK holds all of them.
    return file.bytes();
}

// The plain order finds only the two entries in directory sectors 0 and 1; read at skew 6 the
// listing also reaches THIRD.COM, user 1.
const QStringList kPlainRows{"FIRST.TXT      8     (    1,024)  #0  ---", "SECOND.TXT     8     (    1,024)  #0  ---"};
const QStringList kSkewSixRows = kPlainRows + QStringList{"THIRD.COM      8     (    1,024)  #1  ---"};

struct Rig : morvane::testing::WindowRig<LocalHostFiles> {
    Rig()
        : WindowRig([](const TempFolder& f) {
              // Each Rig gets its own temporary folder holding the skew-6 image and a blank one of
              // single-sided, single-density size.
              f.Write("SKEW6.DSK", SkewSixImage());
              f.WriteSized("BLANK.DSK", kSsSdBytes);
          }) {
        // Every test relies on the main window being shown before it looks up or clicks its
        // controls.
        QVERIFY(Show());
    }
    // Opens a host file as the image, as a double-click on its row does.
    void Open(const char* name) {
        DoubleClickHostRow(name);
        // Fails the test at once if the double-click did not open an image, before any check reads
        // the listing.
        QVERIFY(state.disk.IsOpen());
    }
    // Runs `inside` on the modal window the click opens, then closes that window.
    void WithModal(QWidget* button, const std::function<void(QDialog&)>& inside) {
        bool seen = false;
        // The timer is queued before the click so that it fires inside the modal dialog's event
        // loop; seen proves a dialog actually came up.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            seen = true;
            inside(*dialog);
            // Closing with reject still keeps what inside changed, as the skew-tools checks after
            // each WithModal show.
            dialog->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(seen);
    }
};

QString Value(const QWidget& window, int row) {
    // Each value label is named rowValue followed by its row index, from 0 up to kDpbRowCount - 1.
    return window.findChild<QLabel*>(QString("rowValue%1").arg(row))->text();
}
QStringList Values(const QWidget& window) {
    QStringList values;
    for (int row = 0; row < kDpbRowCount; ++row) values << Value(window, row);
    return values;
}
QCheckBox* Box(const QWidget& window, const QString& name) { return window.findChild<QCheckBox*>(name); }
// Hex check boxes follow the same naming with hexBox and the row index.
QCheckBox* HexBox(const QWidget& window, int row) { return Box(window, QString("hexBox%1").arg(row)); }

}  // namespace

class ToolWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void DiskParameterBlockWindowLoadsTheSharedSettings();
    void HexBoxesAndImportSettings();
    void DiskParameterBlockTextsAreNotCut();
    void DpbButtonOpensItModallyAndAdjShowsTheSkewTools();
    void ViewingSkewListsTheImageAgain();
    void SaveSkewedCopiesFromTheOrderInView();
    void MapWindowRebuildsOnActivationAndFollowsItsSize();
};

void ToolWindowsTest::DiskParameterBlockTextsAreNotCut() {
    Rig rig;
    // No image is opened and the window is never shown; every label or check box with text must
    // still be at least as wide as its size hint, and a failure names the control.
    DiskParameterBlockWindow window(rig.state, {});
    for (QWidget* control : window.findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(control);
        auto* box = qobject_cast<QCheckBox*>(control);
        if ((label && !label->text().isEmpty()) || (box && !box->text().isEmpty()))
            QVERIFY2(control->sizeHint().width() <= control->width(), qPrintable(control->objectName()));
    }
}

void ToolWindowsTest::DiskParameterBlockWindowLoadsTheSharedSettings() {
    Rig rig;
    rig.Open("BLANK.DSK");
    // The low byte is the user number and higher bits carry the attributes: 0x505 is 0x400 + 0x100
    // + 5, and 0x604 later in the file is 0x400 + 0x200 + 4 with archive on in place of read-only.
    rig.state.importAttributes = 0x505;  // user 5, read-only, system
    rig.state.skewToolsShown = true;
    std::vector<bool> shown;
    // The callback records each value of the skew-tools setting it is told about; constructing the
    // window reports true once.
    DiskParameterBlockWindow window(rig.state, [&](bool s) { shown.push_back(s); });

    QCOMPARE(window.windowTitle(), QString("Disk Parameter Block"));
    QVERIFY(window.isModal());
    // Every row shows decimal except Dir Bit Map, which opens in hex because its box starts
    // partially checked.
    QCOMPARE(Values(window), (QStringList{"26", "3", "7", "0", "242", "63", "C000", "16", "2", "0"}));
    QStringList names;
    for (int row = 0; row < kDpbRowCount; ++row)
        names << window.findChild<QLabel*>(QString("rowName%1").arg(row))->text();
    QCOMPARE(names, (QStringList{"Sectors Per Track", "Block Shift", "Block Mask", "Extent Mask", "Max Blocks", "# Dir",
                                 "Dir Bit Map", "Dir Check", "Resv Tracks", "Skew"}));
    for (int row = 0; row < kDpbHexBoxCount; ++row)
        QCOMPARE(HexBox(window, row)->checkState(), row == kDirBitMapRow ? Qt::PartiallyChecked : Qt::Unchecked);

    // The settings that outlive the window are read back, the user number too.
    QVERIFY(Box(window, "skewToolsBox")->isChecked());
    QCOMPARE(shown, std::vector<bool>{true});
    QCOMPARE(window.findChild<QLineEdit*>("importUser")->text(), QString("5"));
    QVERIFY(Box(window, "importReadOnly")->isChecked());
    QVERIFY(!Box(window, "importArchive")->isChecked());
    QVERIFY(Box(window, "importSystem")->isChecked());
    // Loading the attributes into the window leaves the shared value unchanged.
    QCOMPARE(rig.state.importAttributes, 0x505);
    QVERIFY(rig.prompt.shown.empty());
}

void ToolWindowsTest::HexBoxesAndImportSettings() {
    Rig rig;
    rig.Open("BLANK.DSK");
    {
        DiskParameterBlockWindow window(rig.state, {});
        window.show();
        QTest::mouseClick(HexBox(window, 4), Qt::LeftButton);
        // Checking the hex box shows the same value in hex, 242 as F2; unchecking shows 242 again.
        QCOMPARE(Value(window, 4), QString("F2"));
        QTest::mouseClick(HexBox(window, 4), Qt::LeftButton);
        QCOMPARE(Value(window, 4), QString("242"));
        // The Dir Bit Map box stays partially checked and its value stays hex however often it is
        // clicked.
        for (int click = 0; click < 3; ++click) {
            QTest::mouseClick(HexBox(window, kDirBitMapRow), Qt::LeftButton);
            QCOMPARE(HexBox(window, kDirBitMapRow)->checkState(), Qt::PartiallyChecked);
            QCOMPARE(Value(window, kDirBitMapRow), QString("C000"));
        }
        QTest::mouseClick(HexBox(window, 0), Qt::LeftButton);
        // Row 0 converts the same way, 26 becoming 1A.
        QCOMPARE(Value(window, 0), QString("1A"));

        auto* user = window.findChild<QLineEdit*>("importUser");
        user->selectAll();
        QTest::keyClicks(user, "20");
        // After "20" is typed over the selected user number the shared attributes read 4: user 4
        // with no attribute bits, as the window opened afterwards shows.
        QCOMPARE(rig.state.importAttributes, 4);
        QTest::mouseClick(Box(window, "importArchive"), Qt::LeftButton);
        QTest::mouseClick(Box(window, "importSystem"), Qt::LeftButton);
        // Archive (0x200) and system (0x400) are added to user 4, giving 0x604.
        QCOMPARE(rig.state.importAttributes, 0x604);
    }
    // The hex choices do not outlive the window; the import settings do.
    DiskParameterBlockWindow again(rig.state, {});
    QCOMPARE(Values(again), (QStringList{"26", "3", "7", "0", "242", "63", "C000", "16", "2", "0"}));
    QCOMPARE(again.findChild<QLineEdit*>("importUser")->text(), QString("4"));
    QVERIFY(Box(again, "importArchive")->isChecked() && Box(again, "importSystem")->isChecked());
    QVERIFY(!Box(again, "importReadOnly")->isChecked());
    QCOMPARE(rig.state.importAttributes, 0x604);
}

void ToolWindowsTest::DpbButtonOpensItModallyAndAdjShowsTheSkewTools() {
    Rig rig;
    // The skew tools start hidden and are shown only by the check box in the Disk Parameter Block
    // window.
    const QStringList tools{"skewScrollBar", "skewValueBox", "saveSkewedButton"};
    for (const QString& tool : tools) QVERIFY(!rig.Find(qPrintable(tool))->isVisible());

    rig.WithModal(rig.Find("dpbButton"), [](QDialog& dpb) {
        QCOMPARE(dpb.windowTitle(), QString("Disk Parameter Block"));
        QVERIFY(!Box(dpb, "skewToolsBox")->isChecked());
        QCOMPARE(Value(dpb, 0), QString("0"));  // no image opened yet
        // Checking the box inside the modal shows the tools in the main window once the dialog is
        // closed by reject.
        QTest::mouseClick(Box(dpb, "skewToolsBox"), Qt::LeftButton);
    });
    for (const QString& tool : tools) QVERIFY2(rig.Find(qPrintable(tool))->isVisible(), qPrintable(tool));
    QVERIFY(rig.state.skewToolsShown);

    rig.WithModal(rig.Find("dpbButton"), [](QDialog& dpb) {
        QVERIFY(Box(dpb, "skewToolsBox")->isChecked());
        QTest::mouseClick(Box(dpb, "skewToolsBox"), Qt::LeftButton);
    });
    for (const QString& tool : tools) QVERIFY(!rig.Find(qPrintable(tool))->isVisible());
    QVERIFY(!rig.state.skewToolsShown);
}

void ToolWindowsTest::ViewingSkewListsTheImageAgain() {
    Rig rig;
    rig.Open("SKEW6.DSK");
    QCOMPARE(rig.Rows("imageList"), kPlainRows);
    auto* skew = rig.Find<QScrollBar>("skewScrollBar");
    auto* shown = rig.Find<QLineEdit>("skewValueBox");
    auto* status = rig.Find<QLabel>("statusLine");
    const QString plainStatus = status->text();

    // Setting the scroll bar lists the image again at once; with five blocks in use, two for the
    // directory and three for the files, free space is 248,832 - 5 × 1,024 = 243,712.
    skew->setValue(6);
    QCOMPARE(shown->text(), QString("6"));
    QCOMPARE(rig.Rows("imageList"), kSkewSixRows);
    QCOMPARE(status->text(), QString("Total Files =3  Free Space = 243,712"));

    // Every step lists again; back at 0 the listing is the one the image opened with.
    for (int value = 5; value >= 0; --value) {
        // Each single step down lowers the skew by one and lists again, the value box following
        // each step.
        skew->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(shown->text(), QString::number(value));
    }
    QCOMPARE(rig.Rows("imageList"), kPlainRows);
    QCOMPARE(status->text(), plainStatus);
    QCOMPARE(rig.state.disk.viewingSkew, 0);

    // The scroll bar keeps its place while the image is closed; the next image opens with the skew of
    // opening, and the scroll bar and its box show that skew, the one its listing is read at.
    struct Case {
        std::int16_t openingSkew;
        const QStringList& rows;
    };
    // Each case first moves the scroll bar away from the opening skew, so a scroll bar that jumped
    // on closing or kept its own value on opening would fail the checks.
    for (const Case& c : {Case{0, kPlainRows}, Case{6, kSkewSixRows}, Case{0, kPlainRows}}) {
        skew->setValue(c.openingSkew == 6 ? 0 : 6);
        QTest::mouseClick(rig.Find("closeButton"), Qt::LeftButton);
        QCOMPARE(skew->value(), c.openingSkew == 6 ? 0 : 6);
        // The skew of opening is set in the shared state before the image opens, and the scroll
        // bar must follow it.
        rig.state.disk.viewingSkew = c.openingSkew;
        rig.Open("SKEW6.DSK");
        QCOMPARE(rig.Rows("imageList"), c.rows);
        QCOMPARE(skew->value(), static_cast<int>(c.openingSkew));
        QCOMPARE(shown->text(), QString::number(c.openingSkew));
    }
    QVERIFY(rig.prompt.Clean());
}

void ToolWindowsTest::SaveSkewedCopiesFromTheOrderInView() {
    Rig rig;
    rig.Open("SKEW6.DSK");
    // The save button is used only with the skew tools shown, and the copy is read at the skew set
    // next.
    rig.state.skewToolsShown = true;
    rig.Find<QScrollBar>("skewScrollBar")->setValue(6);
    // Read at skew 6, written with no skew: the copy lists its files in the plain order.
    rig.prompt.Answer("0");
    QTest::mouseClick(rig.Find("saveSkewedButton"), Qt::LeftButton);
    // The copy is the image name plus ".0", the same size as the image.
    QCOMPARE(rig.folder.Read("SKEW6.DSK.0").size(), kSsSdBytes);
    QCOMPARE(rig.prompt.shown.back().title, std::string("Save Skewed file"));

    QTest::mouseClick(rig.Find("closeButton"), Qt::LeftButton);
    rig.Find<QScrollBar>("skewScrollBar")->setValue(0);
    // The host list is refreshed so the new copy has a row to double-click.
    rig.window->RefreshHostList();
    rig.Open("SKEW6.DSK.0");
    // Opened with no skew, the copy lists all three files, because its sectors were read at skew 6
    // and written back in plain order.
    QCOMPARE(rig.Rows("imageList"), kSkewSixRows);

    // A failure is shown; the host folder is gone.
    rig.state.hostFolder = rig.folder.Path("gone") + kPathSeparator;
    rig.prompt.Answer("6");
    QTest::mouseClick(rig.Find("saveSkewedButton"), Qt::LeftButton);
    QCOMPARE(rig.prompt.shown.back().kind, std::string("message"));
    QCOMPARE(rig.prompt.shown.back().title, std::string("Error"));
    QCOMPARE(rig.prompt.shown.back().text,
             "Cannot write '" + rig.folder.Path("gone") + kPathSeparator + "SKEW6.DSK.0.6': No such file or directory");
    QVERIFY(rig.prompt.Clean());
}

void ToolWindowsTest::MapWindowRebuildsOnActivationAndFollowsItsSize() {
    Rig rig;
    // The user variable set here is what the map reports on its "User:" line.
    rig.env.variables[kUserVariable] = "ada";
    rig.Open("BLANK.DSK");
    QTest::mouseClick(rig.Find("mapButton"), Qt::LeftButton);
    auto* map = rig.window->findChild<DiskMapWindow*>();
    // The map window is searched for among the top-level widgets because it is not a child of the
    // main window.
    QVERIFY(map == nullptr);  // its own window, not a child of the main one
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<DiskMapWindow*>(w)) map = found;
    QVERIFY(map != nullptr);
    QVERIFY(map->isVisible());
    QCOMPARE(map->windowTitle(), QString("Map"));
    auto* text = map->findChild<QPlainTextEdit*>("mapText");
    QVERIFY(QFontInfo(text->font()).fixedPitch());
    // The expected text is recomputed from the current state at each call, with CRLF line ends
    // turned into the text box's LF.
    const auto expected = [&rig] {
        return QString::fromStdString(DiskInformationText(GatherDiskInformation(rig.state, ListDirectory(rig.state.disk, rig.state.files)), ",")).replace("\r\n", "\n");
    };
    QCOMPARE(text->toPlainText(), expected());
    QVERIFY(text->toPlainText().contains("\nUser: ada\n\nDD....."));
    // The blank image's 243 blocks of 1,024 bytes total 248,832 bytes.
    QVERIFY(text->toPlainText().endsWith("Total Blocks =  243   Total Bytes =   248,832"));

    // Closing the image leaves the old figures until the window is active again.
    QTest::mouseClick(rig.Find("closeButton"), Qt::LeftButton);
    QVERIFY(text->toPlainText().contains("Total Files = 0"));
    QEvent activate(QEvent::WindowActivate);
    // A synthetic activation event makes the window rebuild from the now closed image, leaving
    // four line breaks in its text.
    QApplication::sendEvent(map, &activate);
    QCOMPARE(text->toPlainText(), expected());
    QCOMPARE(text->toPlainText().count('\n'), 4);

    // The text box follows the window: 200 twips narrower and 600 lower than the outer size.
    map->resize(600, 300);
    // Pixels are turned into twips at 15 each, the frame added and the margin taken away; adding 7
    // before dividing by 15 rounds to the nearest pixel, so 8,993 twips gives 600 and 8,992 gives
    // 599.
    QCOMPARE(text->geometry(), QRect(0, 0, (600 * 15 + MainWindow::kFrameWidthTwips - 200 + 7) / 15,
                                     (300 * 15 + MainWindow::kFrameHeightTwips - 600 + 7) / 15));
    const QRect last = text->geometry();
    // A size too small for any text box leaves the last geometry in place instead of shrinking it.
    map->resize(1, 5);  // too small for a text box: the last one stays
    QCOMPARE(text->geometry(), last);
    map->close();
}

MORVANE_QT_TEST(ToolWindowsTest)
#include "tool_windows_test.moc"
