// The "Check" window, and a CP/M 3 disk's label beside the status line and stamps in row tooltips.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/disk/date_stamps.h"
#include "core/disk/directory_entry.h"
#include "core/platform/host_files.h"
#include "support/disk_image.h"
#include "support/filled_image.h"
#include "support/qt_test_program.h"
#include "support/window_rig.h"
#include "ui/check_window.h"

using namespace morvane;
using morvane::testing::TempFolder;

namespace {

// An 8" image holding a label, a stamp entry for entries 1 and 2, and two files that share block 2.
std::vector<unsigned char> StampedImage() {
    using morvane::testing::entry;
    OpenDisk disk;
    MemoryRecordFile& file = morvane::testing::LoadBlankImage(disk, morvane::testing::kDefaultType);
    DirEntry label = entry("MYDISK", "", 0, 0x31, 0, {});
    label[0] = kLabelEntry;
    (void)WriteDirEntry(disk, 0, label);
    (void)WriteDirEntry(disk, 1, entry("FIRST", "TXT", 0, 0, 8, {2}));
    (void)WriteDirEntry(disk, 2, entry("SECOND", "TXT", 0, 0, 8, {2}));
    DirEntry stamps{};
    stamps[0] = kStampEntry;
    // Entry 1: created 13-Dec-2026 14:12, updated 14-Dec-2026 09:05.
    const std::uint8_t slot[] = {0xD7, 0x45, 0x14, 0x12, 0xD8, 0x45, 0x09, 0x05};
    std::copy(std::begin(slot), std::end(slot), stamps.begin() + 11);
    (void)WriteDirEntry(disk, 3, stamps);
    return file.bytes();
}

struct Rig : morvane::testing::WindowRig<LocalHostFiles> {
    Rig()
        : WindowRig([](const TempFolder& f) {
              f.Write("STAMPED.DSK", StampedImage());
              f.Write("MISREAD.DSK", morvane::testing::DataReadAsLabelAtSkew0());
          }) {
        QVERIFY(Show());
    }
    void Open(const char* name) {
        DoubleClickHostRow(name);
        QVERIFY(state.disk.IsOpen());
    }
};

}  // namespace

class CheckAndStampsTest : public QObject {
    Q_OBJECT
private slots:
    void LabelBesideTheStatusLineAndStampsInTheRowsTooltip();
    void CheckWindowListsTheFindingsAndChecksAgainWhenActive();
    void ALayoutInDoubtShowsNoLabelAndIsNotChecked();
};

void CheckAndStampsTest::LabelBesideTheStatusLineAndStampsInTheRowsTooltip() {
    Rig rig;
    auto* label = rig.Find<QLabel>("diskLabel");
    QVERIFY(label->text().isEmpty());
    rig.Open("STAMPED.DSK");
    QCOMPARE(label->text(), QString("Label: MYDISK"));
    auto* status = rig.Find<QLabel>("statusLine");
    QVERIFY(label->geometry().left() > status->geometry().left());
    QCOMPARE(label->geometry().top(), status->geometry().top());

    // The rows keep their columns; only a stamped file's row has a tooltip.
    auto* list = rig.Find<QListWidget>("imageList");
    QCOMPARE(rig.Rows("imageList"),
             (QStringList{"FIRST.TXT      8     (    1,024)  #0  ---", "SECOND.TXT     8     (    1,024)  #0  ---"}));
    QCOMPARE(list->item(0)->toolTip(), QString("Created 13-Dec-2026 14:12\nUpdated 14-Dec-2026 09:05"));
    QCOMPARE(list->item(1)->toolTip(), QString("Created 31-Dec-1977 00:00\nUpdated 31-Dec-1977 00:00"));

    QTest::mouseClick(rig.Find("closeButton"), Qt::LeftButton);
    QVERIFY(label->text().isEmpty());
}

void CheckAndStampsTest::CheckWindowListsTheFindingsAndChecksAgainWhenActive() {
    Rig rig;
    rig.Open("STAMPED.DSK");
    auto* button = rig.Find<QPushButton>("checkButton");
    QCOMPARE(button->text(), QString("Check"));
    QVERIFY(button->geometry().right() < rig.Find("mapButton")->geometry().left());
    // Narrower, it keeps clear of "DPB" while its caption has room.
    rig.window->resize(640, rig.window->height());
    QVERIFY(button->geometry().left() > rig.Find("dpbButton")->geometry().right());
    QVERIFY(button->geometry().right() < rig.Find("mapButton")->geometry().left());
    QTest::mouseClick(button, Qt::LeftButton);
    auto* window = qobject_cast<DiskCheckWindow*>([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "diskCheckWindow") return w;
        return static_cast<QWidget*>(nullptr);
    }());
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QString("Check"));
    auto* text = window->findChild<QPlainTextEdit*>("checkText");
    QCOMPARE(text->toPlainText(), QString("Block 2 is held by 0:FIRST.TXT and 0:SECOND.TXT"));

    // Closed, the image has nothing to check once the window is active again.
    QTest::mouseClick(rig.Find("closeButton"), Qt::LeftButton);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    QCOMPARE(text->toPlainText(), QString("No File Open"));
    window->close();
}

// Read at skew 0, a data record of the skew-6 disk stands where a label would: the window shows no
// label, and the check names the doubt instead of findings of that reading.
void CheckAndStampsTest::ALayoutInDoubtShowsNoLabelAndIsNotChecked() {
    Rig rig;
    rig.Open("MISREAD.DSK");
    QVERIFY(rig.state.view.listing.label.has_value());  // what the reading makes of the data record
    QVERIFY(rig.Find<QLabel>("diskLabel")->text().isEmpty());
    QTest::mouseClick(rig.Find<QPushButton>("checkButton"), Qt::LeftButton);
    auto* window = morvane::testing::ShownWindow<DiskCheckWindow>();
    QVERIFY(window != nullptr);
    QCOMPARE(window->findChild<QPlainTextEdit*>("checkText")->toPlainText(),
             QString("The disk's format is in doubt: its directory reads alike at skews 0, 6, 10, 16 and 20, which "
                     "place files differently. Files read or written now may be damaged or wrong.\n"
                     "Nothing was checked: a directory read at a layout that may not be the disk's tells nothing "
                     "about the disk. Name or pick the disk's format first."));
    window->close();
}

MORVANE_QT_TEST(CheckAndStampsTest)
#include "check_and_stamps_test.moc"
