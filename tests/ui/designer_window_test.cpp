// The designer window offscreen, opened from the main window: its load with and without a
// catalogue, the key filter, creating an image the main window then lists, saving a type, closing.
#include "ui/designer_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "core/platform/host_files.h"
#include "support/qt_test_program.h"
#include "support/window_rig.h"
#include "ui/main_window.h"
#include "ui/qt_prompt.h"
#include "ui/window/drag.h"

using namespace morvane;
using morvane::testing::kSsSdLine;
using morvane::testing::Shown;
using morvane::testing::TempFolder;

namespace {

// The catalogue line a test writes to load a second saved type; the Kaypro test expects it to give
// 40 sectors per track, 195 blocks and a 204,800-byte file.
constexpr const char* kKayproLine = "00200300 2800030700C2003F00F00010000100 = Kaypro II\r\n";

// Each test builds its own Rig, so every test starts with a fresh temp folder, a new main window
// and an empty prompt record.
struct Rig : morvane::testing::WindowRig<LocalHostFiles> {
    explicit Rig(const std::function<void(const TempFolder&)>& fill) : WindowRig(fill) { QVERIFY(Show()); }

    // "New Disk", as the user presses it.
    DesignerWindow* OpenDesigner() {
        QTest::mouseClick(Find<QPushButton>("newDiskButton"), Qt::LeftButton);
        // The designer is a child of the main window, so findChild finds it without a name; a
        // second press must find the same object, which the first test checks by counting
        // children.
        designer = window->findChild<DesignerWindow*>();
        return designer;
    }
    template <class W = QWidget>
    W* Control(const char* name) const {
        W* widget = designer->findChild<W*>(QString::fromLatin1(name));
        // qFatal stops the whole run, so a misnamed control fails at once instead of handing back
        // a null that would crash later in a less clear place.
        if (!widget) qFatal("no control %s", name);
        return widget;
    }
    QString Text(const char* name) const {
        // Tries a line edit first, then a combo box's current text, then falls back to a label; a
        // name that matches none of the three stops the run through Control.
        if (auto* box = designer->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text();
        if (auto* list = designer->findChild<QComboBox*>(QString::fromLatin1(name))) return list->currentText();
        return Control<QLabel>(name)->text();
    }
    // isVisible is true only while the control and every parent are shown, so this reads false for
    // any control once the designer is closed.
    bool Shows(const char* name) const { return Control(name)->isVisible(); }

    DesignerWindow* designer = nullptr;
};

// Runs as the fill step, after WindowRig has written the catalogue but before the main window is
// built, so the window starts with no catalogue at all.
void NoCatalogue(const TempFolder& folder) { std::filesystem::remove(folder.Path("CPMDisks.txt")); }

// The designer over a main window whose state asks through the real dialogs, in a folder that holds
// the catalogue and the image WORK.DSK, open in the main window.
struct DialogRig : morvane::testing::WindowRig<LocalHostFiles, QtPrompt> {
    // WORK.DSK is given exactly the catalogued 8" length (256,256 bytes), so it opens as that type
    // without any question.
    DialogRig() : WindowRig([](const TempFolder& f) { f.WriteSized("WORK.DSK", morvane::testing::kSsSdBytes); }) {
        // Set before Show so the real dialogs of the main window's state use the main window as
        // parent; the last test checks that parent.
        prompt.SetParent(window.get());
        QVERIFY(Show());
        // The row is found by file name and opened through the state, so the test does not depend
        // on where WORK.DSK sorts in the host list.
        const auto& rows = state.view.hostList;
        const auto work =
            std::find_if(rows.begin(), rows.end(), [](const HostRow& row) { return row.fileName == "WORK.DSK"; });
        OpenImageFromHostRow(state, static_cast<int>(work - rows.begin()));
        QVERIFY(state.disk.IsOpen());
        // The same press as OpenDesigner, but here the rig itself checks that a designer appeared,
        // since every DialogRig test needs one.
        QTest::mouseClick(Find<QPushButton>("newDiskButton"), Qt::LeftButton);
        designer = window->findChild<DesignerWindow*>();
        QVERIFY(designer != nullptr);
    }
    template <class W = QWidget>
    W* Control(const char* name) const {
        // Unlike Rig::Control this returns null for an unknown name instead of stopping the run.
        return designer->findChild<W*>(QString::fromLatin1(name));
    }
    DesignerWindow* designer = nullptr;
};

// The title of each dialog `act` raises and the window it stands over; each is answered with Escape.
QList<QPair<QString, QWidget*>> DialogsRaisedBy(const std::function<void()>& act) {
    QList<QPair<QString, QWidget*>> raised;
    // An interval of 0 fires on each pass of the event loop, including the nested loop a modal
    // dialog runs, so the timer sees each dialog while act is still inside its call.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks before a dialog exists, or before it is shown, are skipped, so only dialogs the
        // user could see are recorded.
        if (!dialog || !dialog->isVisible()) return;
        raised << qMakePair(dialog->windowTitle(), dialog->parentWidget());
        // Escape answers the dialog as a cancel, so act goes on and any later dialog it raises is
        // recorded in order.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    poll.start();
    act();
    // Stopped before returning, so no tick runs into the next case; if act raised no dialog, the
    // list comes back empty.
    poll.stop();
    return raised;
}

}  // namespace

class DesignerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void LoadsTheDesignDefaultsWithoutACatalogue();
    void LoadsTheSavedTypeChosenLastFromTheCatalogue();
    void TheBoxesFilterKeysAndEveryChangeDerivesAgain();
    void CreateWritesTheImageAndTheMainWindowListsIt();
    void SaveDiskTypeAppendsTheLineAndClosingAsksOnlyWhenUnsaved();
    void CreateAndSaveRefuseADesignTheTypeCodeCannotHold();
    void OpensWhollyOnTheScreenOfTheMainWindow();
    void ItsQuestionsAndMessagesStandOverIt();
};

void DesignerWindowTest::LoadsTheDesignDefaultsWithoutACatalogue() {
    Rig rig(NoCatalogue);
    DesignerWindow* designer = rig.OpenDesigner();
    QVERIFY(designer != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(designer));
    QCOMPARE(designer->windowTitle(), QString("New Disk File"));
    // A fixed size; the places below are checked against it.
    QCOMPARE(designer->size(), QSize(452, 638));
    QVERIFY(designer->isWindow());
    // The designer is not application-modal: the main window can still be used while it is open.
    QVERIFY(rig.window->isEnabled());  // the main window stays usable

    const struct {
        const char* name;
        const char* text;
    } shown[] = {
        {"sectorsPerTrackList", "26"},
        {"blockSizeList", "1024"},
        {"blocksBox", "243"},
        {"directoryBlocksList", "2"},
        {"checkSizeBox", "16"},
        {"reservedTracksList", "2"},
        {"typeCode", "00E90300 1A00 03 07 00 F200 3F00 C000 1000 0200"},
        {"dataBytesLine", "Bytes for Data Tracks = 243 X 1024 ="},
        {"dataBytes", " 248,832"},
        {"tracksNeeded", " 74.769230769"},
        {"tracksRoundedUp", " 75"},
        {"reservedTracks", " 2"},
        {"totalTracks", " 77"},
        {"trueSizeLine", "True Disk Size =  77 X 26 X 128 ="},
        {"trueSize", " 256,256"},
        {"logicalSectors", " 2002"},
        {"fileSizeBox", " 256,256"},
        {"sizeTypeDescription", ""},
        {"savedTypeSize", ""},
        {"fileNameBox", "8.3"},
        {"fileNameStatus", ""},
        {"logicalSectorsCaption", "Tobrin8080 Logicial Sectors"},
        {"reservedTracksSumCaption", "Reserverd Tracks"},
        {"extentMaskBranchMark", ">255"},
        {"createButton", nullptr},
    };
    // Entries with no text, such as createButton, are only named here and not compared.
    for (const auto& s : shown)
        if (s.text) QCOMPARE(rig.Text(s.name), QString(s.text));
    QVERIFY(!rig.Shows("tooBigWarning"));
    QVERIFY(!rig.Shows("sizeDiffersWarning"));
    // With no catalogue the saved-type list is empty, so the designer shows its own defaults: 243
    // blocks x 1024 = 248,832 bytes, / (26 x 128) = 74.77, rounded up to 75 tracks, plus 2
    // reserved = 77, and 77 x 26 x 128 = 256,256.
    QCOMPARE(rig.Control<QComboBox>("savedTypeList")->count(), 0);
    QCOMPARE(rig.Control<QComboBox>("sectorsPerTrackList")->count(), 249);
    // Saving is allowed because no saved type matches the shown design.
    QVERIFY(rig.Control<QPushButton>("saveTypeButton")->isEnabled());

    // Controls at their designed places (twips / 15, edges rounded).
    const struct {
        const char* name;
        QRect pixels;
    } places[] = {
        {"savedTypeList", {80, 16, 193, 21}},   {"sizeDiffersWarning", {360, 8, 73, 33}},
        {"blocksBox", {144, 88, 57, 19}},       {"typeCode", {16, 240, 353, 17}},
        {"tooBigWarning", {336, 488, 97, 33}},  {"fileSizeBox", {64, 448, 137, 28}},
        {"saveTypeButton", {64, 576, 145, 33}},
    };
    for (const auto& p : places) QCOMPARE(rig.Control(p.name)->geometry(), p.pixels);

    // One window: "New Disk" again brings the same one forward.
    rig.OpenDesigner();
    QCOMPARE(rig.window->findChildren<DesignerWindow*>().size(), 1);
    // Loading and bringing the window forward raise no dialog.
    QVERIFY(rig.prompt.shown.empty());
}

void DesignerWindowTest::LoadsTheSavedTypeChosenLastFromTheCatalogue() {
    Rig rig([](const TempFolder& f) { f.Write("CPMDisks.txt", std::string(kSsSdLine) + kKayproLine); });
    rig.OpenDesigner();
    auto* savedTypes = rig.Control<QComboBox>("savedTypeList");
    QCOMPARE(savedTypes->count(), 2);
    // With no choice remembered, the first catalogue line is loaded, and the save button is
    // disabled because the design matches that saved type.
    QCOMPARE(savedTypes->currentIndex(), 0);
    QCOMPARE(rig.Text("savedTypeSize"), QString("256,256"));
    QCOMPARE(rig.Text("sizeTypeDescription"), QString("8\" SSSD 77x26x128, 243K"));
    QVERIFY(!rig.Control<QPushButton>("saveTypeButton")->isEnabled());

    // The user chooses the Kaypro type; the next opening loads it again.
    savedTypes->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test sends it itself to load the Kaypro values.
    emit savedTypes->activated(1);
    QCOMPARE(rig.Text("sectorsPerTrackList"), QString("40"));
    QCOMPARE(rig.Text("blocksBox"), QString("195"));
    QCOMPARE(rig.Text("fileSizeBox"), QString(" 204,800"));
    QVERIFY(rig.designer->close());  // a catalogued size: no question
    QVERIFY(!rig.designer->isVisible());
    // The same widget pointers stay usable after the close; this text is set while the window is
    // hidden so the next opening can be seen to replace it.
    rig.Control<QLineEdit>("blocksBox")->setText("7");  // closed, the window forgets its controls
    rig.OpenDesigner();
    QCOMPARE(savedTypes->currentIndex(), 1);
    QCOMPARE(rig.Text("blocksBox"), QString("195"));
    QCOMPARE(rig.Text("savedTypeSize"), QString("204,800"));
    QVERIFY(rig.prompt.shown.empty());
}

void DesignerWindowTest::TheBoxesFilterKeysAndEveryChangeDerivesAgain() {
    Rig rig(NoCatalogue);
    rig.OpenDesigner();
    auto* blocks = rig.Control<QLineEdit>("blocksBox");
    blocks->setFocus();
    // setText bypasses the key filter, so only the keys typed after it are checked.
    blocks->setText("2430");
    // Moves the cursor to the end without selecting, so the typed keys are added after the
    // existing text rather than replacing it.
    blocks->end(false);
    QTest::keyClicks(blocks, "12");  // the sixth character is refused
    QCOMPARE(blocks->text(), QString("24301"));
    QTest::keyClick(blocks, Qt::Key_Backspace);
    QCOMPARE(blocks->text(), QString("2430"));
    blocks->clear();
    QTest::keyClicks(blocks, " 5x");  // no leading blank; letters pass
    QCOMPARE(blocks->text(), QString("5x"));
    // The line shows the box text as typed, so it is derived again even when the text is not a
    // number.
    QCOMPARE(rig.Text("dataBytesLine"), QString("Bytes for Data Tracks = 5x X 1024 ="));

    blocks->setText("512");
    rig.Control<QComboBox>("blockSizeList")->setCurrentIndex(4);
    rig.Control<QComboBox>("sectorsPerTrackList")->setCurrentText("16");
    rig.Control<QComboBox>("reservedTracksList")->setCurrentIndex(0);
    // 65,536 logical sectors with no reserved track; one reserved track of 16 sectors adds 16,
    // giving 65,552, which shows the warning.
    QCOMPARE(rig.Text("logicalSectors"), QString(" 65536"));
    QVERIFY(!rig.Shows("tooBigWarning"));
    rig.Control<QComboBox>("reservedTracksList")->setCurrentIndex(1);
    QCOMPARE(rig.Text("logicalSectors"), QString(" 65552"));
    QVERIFY(rig.Shows("tooBigWarning"));
    QCOMPARE(rig.Text("typeCode"), QString("00088000 1000 07 7F 07 FF01 FF03 C000 1000 0100"));

    // A size typed by hand goes into the code at once.
    rig.Control<QLineEdit>("fileSizeBox")->setText("1,000");
    QCOMPARE(rig.Text("typeCode"), QString("E8030000 1000 07 7F 07 FF01 FF03 C000 1000 0100"));
    QVERIFY(rig.prompt.shown.empty());
}

void DesignerWindowTest::CreateWritesTheImageAndTheMainWindowListsIt() {
    Rig rig(NoCatalogue);
    rig.OpenDesigner();
    auto* create = rig.Control<QPushButton>("createButton");
    QTest::mouseClick(create, Qt::LeftButton);  // the untouched name
    // The starting text "8.3" counts as no name at all.
    QCOMPARE(rig.prompt.shown, (std::vector<Shown>{{"message", "Enter File Name first", "Data Missing"}}));

    auto* name = rig.Control<QLineEdit>("fileNameBox");
    name->setText(" NEW.IMG ");
    QTest::mouseClick(create, Qt::LeftButton);
    const auto image = rig.folder.Read("NEW.IMG");
    QCOMPARE(image.size(), std::size_t{256256});
    // A new image is 256,256 bytes, and every byte is 0xE5.
    QVERIFY(std::all_of(image.begin(), image.end(), [](unsigned char b) { return b == 0xE5; }));
    QCOMPARE(rig.Text("fileNameStatus"), QString(""));  // the name as typed, blanks included, is not there
    name->setText("NEW.IMG");
    // The status and the red background follow the text in the box, so they change as soon as it
    // names an existing file.
    QCOMPARE(rig.Text("fileNameStatus"), QString("File Exists"));
    QCOMPARE(name->palette().color(QPalette::Base), QColor(255, 128, 128));
    // Answers the overwrite question that the existing NEW.IMG now raises.
    rig.prompt.Answer("Yes");
    QTest::mouseClick(create, Qt::LeftButton);
    QCOMPARE(rig.Text("fileNameStatus"), QString("Created"));
    QCOMPARE(name->palette().color(QPalette::Base), QColor(128, 255, 128));
    // The main window lists the new file at once; 256,256 / 1024 = 250.25, shown as 250K.
    QVERIFY(rig.Rows("hostList").contains("NEW.IMG        250K"));

    // The size is not catalogued: closing asks, and No keeps the window open.
    rig.prompt.Answer("No");
    // close returns false when the question is answered No, and the window stays shown.
    QVERIFY(!rig.designer->close());
    QVERIFY(rig.designer->isVisible());
    rig.prompt.Answer("Yes");
    // The exit button asks the same question as closing the window.
    QTest::mouseClick(rig.Control<QPushButton>("exitButton"), Qt::LeftButton);
    QVERIFY(!rig.designer->isVisible());
    const Shown unfinished{"question", "Disk Type not saved.\r\nDo you wish to exit?", "Unfinished Business"};
    QCOMPARE(rig.prompt.shown.back(), unfinished);
    QVERIFY(rig.prompt.Clean());
}

void DesignerWindowTest::SaveDiskTypeAppendsTheLineAndClosingAsksOnlyWhenUnsaved() {
    Rig rig([](const TempFolder& f) { f.Write("CPMDisks.txt", kKayproLine); });
    rig.OpenDesigner();
    // Builds the 8" design by hand: with 26 sectors per track and 243 blocks it gives the same
    // code as kSsSdLine, which this catalogue does not hold.
    rig.Control<QComboBox>("sectorsPerTrackList")->setCurrentText("26");
    rig.Control<QLineEdit>("blocksBox")->setText("243");
    rig.Control<QComboBox>("directoryBlocksList")->setCurrentIndex(1);
    rig.Control<QComboBox>("reservedTracksList")->setCurrentIndex(2);
    QCOMPARE(rig.Text("typeCode"), QString("00E90300 1A00 03 07 00 F200 3F00 C000 1000 0200"));
    // No saved type matches the design, so the list selects nothing.
    QCOMPARE(rig.Control<QComboBox>("savedTypeList")->currentIndex(), -1);
    // The answer to the prompt for the type's description.
    rig.prompt.Answer("mine");
    QTest::mouseClick(rig.Control<QPushButton>("saveTypeButton"), Qt::LeftButton);
    const auto bytes = rig.folder.Read("CPMDisks.txt");
    // The line is added after the existing one, with the code written without spaces and ending in
    // CR LF.
    QCOMPARE(std::string(bytes.begin(), bytes.end()),
             std::string(kKayproLine) + "00E90300 1A00030700F2003F00C00010000200 = mine\r\n");
    QCOMPARE(rig.Control<QComboBox>("savedTypeList")->count(), 2);
    QCOMPARE(rig.Control<QComboBox>("savedTypeList")->currentText(), QString("mine"));
    QCOMPARE(rig.Text("sizeTypeDescription"), QString("mine"));
    QVERIFY(!rig.Control<QPushButton>("saveTypeButton")->isEnabled());
    QVERIFY(rig.designer->close());
    // Once saved, the design matches a catalogued type, so closing raises no question.
    QCOMPARE(rig.prompt.shown.size(), std::size_t{1});  // the description, and no closing question
    QVERIFY(rig.prompt.Clean());
}

void DesignerWindowTest::CreateAndSaveRefuseADesignTheTypeCodeCannotHold() {
    Rig rig(NoCatalogue);
    rig.OpenDesigner();
    // Zero blocks is outside the range the type code can hold, so both buttons must refuse before
    // writing anything.
    rig.Control<QLineEdit>("blocksBox")->setText("0");
    rig.Control<QLineEdit>("fileNameBox")->setText("NEW.IMG");
    QTest::mouseClick(rig.Control<QPushButton>("createButton"), Qt::LeftButton);
    QTest::mouseClick(rig.Control<QPushButton>("saveTypeButton"), Qt::LeftButton);
    const Shown refused{"message", "Blocks on Disk must be a whole number from 1 to 65,536, not 0.", "ERROR"};
    QCOMPARE(rig.prompt.shown, (std::vector<Shown>{refused, refused}));
    QVERIFY(!std::filesystem::exists(rig.folder.Path("NEW.IMG")));
    // Save Disk Type wrote no catalogue either, so the file NoCatalogue removed is still absent.
    QVERIFY(!std::filesystem::exists(rig.folder.Path("CPMDisks.txt")));
    QVERIFY(rig.prompt.Clean());
}

void DesignerWindowTest::OpensWhollyOnTheScreenOfTheMainWindow() {
    Rig rig(NoCatalogue);
    // The available area leaves out parts of the screen the system reserves, so the designer is
    // checked against the space a window can use.
    const QRect screen = rig.window->screen()->availableGeometry();
    // The main window at the screen's left edge, in its middle, at its right edge, and as wide as it.
    const QRect mains[] = {
        {screen.left(), screen.top(), 600, 500},
        {screen.left() + 100, screen.top() + 40, screen.width() - 200, 400},
        {screen.right() - 600, screen.top(), 600, 500},
        screen,
    };
    for (const QRect& main : mains) {
        rig.window->setGeometry(main);
        DesignerWindow* designer = rig.OpenDesigner();
        QVERIFY(QTest::qWaitForWindowExposed(designer));
        // The frame geometry includes the window frame, so the whole window has to fit, not only
        // its contents.
        const QRect placed = designer->frameGeometry();
        // A screen lower than the window (the offscreen one is 600 pixels high) shows its top.
        const bool onScreen = placed.left() >= screen.left() && placed.right() <= screen.right() &&
                              placed.top() >= screen.top() &&
                              (placed.bottom() <= screen.bottom() || placed.top() == screen.top());
        QVERIFY2(onScreen, qPrintable(QString("%1,%2 %3x%4 beside %5,%6 %7x%8")
                                          .arg(placed.x())
                                          .arg(placed.y())
                                          .arg(placed.width())
                                          .arg(placed.height())
                                          .arg(main.x())
                                          .arg(main.y())
                                          .arg(main.width())
                                          .arg(main.height())));
        // With no catalogue the size is never a saved type, so each exit asks and the Yes answer
        // lets the next loop start with the window closed.
        rig.prompt.Answer("Yes");  // no catalogue holds its size: closing asks
        QTest::mouseClick(rig.Control<QPushButton>("exitButton"), Qt::LeftButton);
        QVERIFY(!designer->isVisible());
    }
    QVERIFY(rig.prompt.Clean());
}

void DesignerWindowTest::ItsQuestionsAndMessagesStandOverIt() {
    // Here the real dialogs run, so their parent widgets can be checked.
    DialogRig rig;
    auto* name = rig.Control<QLineEdit>("fileNameBox");
    auto* create = rig.Control<QPushButton>("createButton");
    const struct {
        const char* what;
        std::function<void()> act;
        const char* title;
    } cases[] = {
        {"Create with the name untouched", [&] { QTest::mouseClick(create, Qt::LeftButton); }, "Data Missing"},
        {"Create over the open image",
         [&] {
             // Naming the image open in the main window raises a different dialog than naming any
             // other existing file.
             name->setText("WORK.DSK");
             QTest::mouseClick(create, Qt::LeftButton);
         },
         "Image Open"},
        {"Create over another file",
         [&] {
             name->setText("CPMDisks.txt");
             QTest::mouseClick(create, Qt::LeftButton);
         },
         "Overwrite"},
        {"Save Disk Type of a size not catalogued",
         [&] {
             // 200 blocks gives a size no catalogue line holds, so saving first asks for a
             // description.
             rig.Control<QLineEdit>("blocksBox")->setText("200");
             QTest::mouseClick(rig.Control<QPushButton>("saveTypeButton"), Qt::LeftButton);
         },
         "Enter Disk Type"},
        {"closing with the type unsaved", [&] { rig.designer->close(); }, "Unfinished Business"},
    };
    for (const auto& c : cases) {
        const auto raised = DialogsRaisedBy(c.act);
        QVERIFY2(!raised.isEmpty(), c.what);
        QCOMPARE(raised.front().first, QString::fromLatin1(c.title));
        // Each dialog has the designer as parent, and answering it with Escape leaves the designer
        // open.
        QVERIFY2(raised.front().second == rig.designer, c.what);
        QVERIFY2(rig.designer->isVisible(), c.what);
    }
    // The main window's own questions still stand over it.
    const auto raised = DialogsRaisedBy([&] { rig.prompt.Message("text", "title"); });
    QCOMPARE(raised.size(), 1);
    QVERIFY(raised.front().second == rig.window.get());
}

MORVANE_QT_TEST(DesignerWindowTest)
#include "designer_window_test.moc"
