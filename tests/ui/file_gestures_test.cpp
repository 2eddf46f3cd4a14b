// View, Rename, Properties and the text mode tick on the main window, offscreen: the keys and the menu
// entries reach the core's operations, and the windows they open show and change what they should.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "core/platform/host_files.h"
#include "support/qt_test_program.h"
#include "support/window_rig.h"
#include "ui/dpb_window.h"
#include "ui/drag_lists.h"
#include "ui/file_properties_dialog.h"
#include "ui/file_viewer.h"
#include "ui/list_actions.h"

using namespace morvane;
using morvane::testing::kSsSdBytes;
using morvane::testing::Shown;
using morvane::testing::ShownWindow;
using morvane::testing::TempFolder;

namespace {

// A shown window with WORK.DSK open, holding HELLO.TXT (two CP/M lines) and DATA.BIN (program bytes).
struct Rig : morvane::testing::WindowRig<LocalHostFiles> {
    Rig()
        : WindowRig([](const TempFolder& f) {
              f.WriteSized("WORK.DSK", kSsSdBytes);
              f.Write("HELLO.TXT", "Hello\r\nworld\r\n\x1a");
              // The length is given because the second byte is zero: built from the bare literal,
              // the string would stop there and hold one byte instead of three.
              f.Write("DATA.BIN", std::string("\xc3\x00\x01", 3));
          }) {
        QVERIFY(Show());
        // Activation is awaited before any key is sent, so the Return below and the keys in the
        // tests reach a window that is active.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Return on the image's host row opens it, so every test starts with WORK.DSK open and
        // both files copied in, as the check of two rows below confirms.
        QTest::keyClick(Select("hostList", "WORK.DSK"), Qt::Key_Return);
        for (const char* name : {"HELLO.TXT", "DATA.BIN"}) Trigger("hostList", name, "copyIntoImage");
        QCOMPARE(Rows("imageList").size(), 2);
    }
    // Focuses the list and makes the first row starting with rowStart current; with no match,
    // value(0) yields null and no row is current. The view is returned so a key can be clicked
    // straight onto it.
    DragList* Select(const char* list, const QString& rowStart) {
        auto* view = Find<DragList>(list);
        view->setFocus();
        view->setCurrentItem(view->findItems(rowStart, Qt::MatchStartsWith).value(0));
        return view;
    }
    // The action is looked up by object name among the list's own children, and it acts on the row
    // Select has just made current.
    void Trigger(const char* list, const QString& rowStart, const char* action) {
        Select(list, rowStart)->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    // The top-level widget of this class shown now, if any.
};

}  // namespace

class FileGesturesTest : public QObject {
    Q_OBJECT
private slots:
    void F2AsksForTheNameAndRenames();
    void SpaceOpensTheViewerAsTextOrHex();
    void PropertiesDialogChangesTheTicksAndTheUserArea();
    void TextModeTickCopiesOutAsText();
};

void FileGesturesTest::F2AsksForTheNameAndRenames() {
    Rig rig;
    QCOMPARE(rig.Find<DragList>("imageList")->count(), 2);
    // Answers are taken in the order the prompts come: the first names HELLO.TXT, listed
    // afterwards in capitals as NOTES.DOC; the second asks for DATA.BIN, which the image holds
    // already.
    rig.prompt.Answer("notes.doc").Answer("DATA.BIN");
    QTest::keyClick(rig.Select("imageList", "HELLO.TXT"), Qt::Key_F2);
    QCOMPARE(rig.Rows("imageList").filter("NOTES.DOC").size(), 1);
    // A name that stands already is refused with the core's message, and nothing changes.
    QTest::keyClick(rig.Select("imageList", "NOTES.DOC"), Qt::Key_F2);
    QCOMPARE(rig.Rows("imageList").filter("NOTES.DOC").size(), 1);
    const std::vector<Shown> shown = {{"input", "New name for 'HELLO.TXT'", "Rename"},
                                      {"input", "New name for 'NOTES.DOC'", "Rename"},
                                      {"message", "File 'DATA.BIN' already exists in user area 0", "Name Exists"}};
    QCOMPARE(rig.prompt.shown, shown);
    QVERIFY(rig.prompt.Clean());
}

// In text mode the stored CR LF pairs become plain line ends and the closing 0x1A mark is not
// shown. The hex view starts at offset 000000 with the stored bytes, so the CR LF reappear there
// as 0D 0A.
void FileGesturesTest::SpaceOpensTheViewerAsTextOrHex() {
    Rig rig;
    QTest::keyClick(rig.Select("imageList", "HELLO.TXT"), Qt::Key_Space);
    auto* viewer = ShownWindow<FileViewer>();
    QVERIFY(viewer);
    auto* text = viewer->findChild<QPlainTextEdit*>("viewerText");
    QCOMPARE(text->toPlainText(), QString("Hello\nworld\n"));
    viewer->findChild<QPushButton*>("viewerToggle")->click();
    QVERIFY(text->toPlainText().startsWith("000000  48 65 6C 6C 6F 0D 0A"));
    viewer->close();
    // QTRY_VERIFY keeps processing events while it retries, so a window that goes away only once
    // the event loop runs still passes.
    QTRY_VERIFY(!ShownWindow<FileViewer>());
    // Program bytes open as hex, with the toggle offering the text.
    rig.Trigger("imageList", "DATA.BIN", "viewImageFile");
    viewer = ShownWindow<FileViewer>();
    QVERIFY(viewer && viewer->ShowsHex());
    QCOMPARE(viewer->findChild<QPushButton*>("viewerToggle")->text(), QString("Text"));
    viewer->close();
    QVERIFY(rig.prompt.shown.empty());
}

// The dialog runs its own event loop, so the zero-delay timer fires while it is shown and edits it
// from inside. If no dialog is found, seen stays false and the test fails.
void FileGesturesTest::PropertiesDialogChangesTheTicksAndTheUserArea() {
    Rig rig;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = ShownWindow<FilePropertiesDialog>();
        if (!dialog) return;
        seen = true;
        QVERIFY(!dialog->findChild<QCheckBox*>("propertyReadOnly")->isChecked());
        dialog->findChild<QCheckBox*>("propertyReadOnly")->setChecked(true);
        dialog->findChild<QCheckBox*>("propertyArchive")->setChecked(true);
        dialog->findChild<QSpinBox*>("propertyUser")->setValue(5);
        dialog->accept();
    });
    rig.Trigger("imageList", "DATA.BIN", "imageFileProperties");
    QVERIFY(seen);
    // The row shows user area 5 and the read-only and archive ticks; the second round below ticks
    // system and then cancels, so the row must stay exactly the same.
    QCOMPARE(rig.Rows("imageList").filter("DATA.BIN"), QStringList{"DATA.BIN       1     (      128)  #5  RA-"});
    // Cancel changes nothing.
    QTimer::singleShot(0, [] {
        if (auto* dialog = ShownWindow<FilePropertiesDialog>()) {
            dialog->findChild<QCheckBox*>("propertySystem")->setChecked(true);
            dialog->reject();
        }
    });
    rig.Trigger("imageList", "DATA.BIN", "imageFileProperties");
    QCOMPARE(rig.Rows("imageList").filter("DATA.BIN"), QStringList{"DATA.BIN       1     (      128)  #5  RA-"});
    QVERIFY(rig.prompt.shown.empty());
}

// The parameter block window is modal as well, so its text mode tick is set from a zero-delay
// timer before the dialog is accepted.
void FileGesturesTest::TextModeTickCopiesOutAsText() {
    Rig rig;
    QTimer::singleShot(0, [] {
        auto* dpb = ShownWindow<DiskParameterBlockWindow>();
        if (!dpb) return;
        dpb->findChild<QCheckBox*>("textModeBox")->setChecked(true);
        dpb->accept();
    });
    rig.Find<QPushButton>("dpbButton")->click();
    QVERIFY(rig.state.textMode);
    // Without this removal, the original host file with its CR LF and end mark would still be
    // there, and reading it would not show that the copy-out turned the text into plain lines.
    std::filesystem::remove(rig.folder.Folder() + "HELLO.TXT");
    rig.Trigger("imageList", "HELLO.TXT", "copyOutToHost");
    const std::string text = "Hello\nworld\n";
    QCOMPARE(rig.folder.Read("HELLO.TXT"), std::vector<unsigned char>(text.begin(), text.end()));
}

MORVANE_QT_TEST(FileGesturesTest)
#include "file_gestures_test.moc"
