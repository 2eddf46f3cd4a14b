// The main window offscreen: controls at their places, the host browser, the layout, the image list.
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/disk/listing_rows.h"
#include "core/platform/host_files.h"
#include "support/fake_environment.h"
#include "support/qt_test_program.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"
#include "support/window_rig.h"
#include "ui/e2e_log.h"
#include "ui/host_browser.h"
#include "ui/list_roles.h"
#include "ui/window/window_state.h"

using namespace morvane;
using morvane::testing::FakeEnvironment;
using morvane::testing::kSsSdBytes;
using morvane::testing::ScriptedPrompt;
using morvane::testing::TempFolder;

namespace {

constexpr std::size_t kSsSdDirectory = 2 * 26 * 128;  // the first directory record, after the reserved tracks

// Local files whose folder scan can be made to fail, as an unreadable folder does.
class FlakyFiles : public LocalHostFiles {
public:
    Result<std::vector<HostEntry>> ScanFolder(const std::string& folder) const override {
        if (failScan) return Result<std::vector<HostEntry>>::Fail("Cannot read folder '" + folder + "'");
        return LocalHostFiles::ScanFolder(folder);
    }
    bool failScan = false;
};

// One window over a fresh temp folder, shown unless asked not to.
struct Rig : morvane::testing::WindowRig<FlakyFiles> {
    explicit Rig(const std::function<void(const TempFolder&)>& fill = {}, bool show = true) : WindowRig(fill) {
        if (show) QVERIFY(Show());
    }
    QStringList HostRows() const { return Rows("hostList"); }
};

QRect Geometry(const Rig& rig, const char* name) { return rig.Find(name)->geometry(); }

// A view takes a double-click only on the row its press went to.
void DoubleClick(QListWidget* list, QListWidgetItem* item) {
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void StartsWithCaptionControlsAndNoFileOpen();
    void ListsNothingBeforeTheFirstLayoutPass();
    void AWindowStartedMinimisedListsOnceRestored();
    void ControlsStandAtTheirDesignedPlaces();
    void HostListFollowsFolderAndFilter();
    void HostRowShowsNameAndDescriptionEachInItsOwnEncoding();
    void HostRowsLieAsAPlainListLaysThemOut();
    void FolderAndDriveListsMoveTheHostFolder();
    void FolderWatcherRefreshesTheList();
    void HostListSeesFilesGrowWhileTheWindowIsActive();
    void HostFailureIsShownOnceAndKeepsTheList();
    void ResizeKeepsTheMinimumAndStretchesTheImageSide();
    void DoubleClickOpensAnImageAndShowsNamesInCodePage437();
    void ImageListFollowsChangesToTheImageFile();
    void EndToEndLogNamesWidgetsRowsAndReady();
};

void MainWindowTest::StartsWithCaptionControlsAndNoFileOpen() {
    Rig rig;
    QCOMPARE(rig.window->windowTitle(), QString("Morvane"));
    QCOMPARE(rig.Find<QLabel>("captionLine")->text(), QString("No File Open"));
    QCOMPARE(rig.Find<QLabel>("statusLine")->text(), QString("No File Open"));
    QCOMPARE(rig.Find<QListWidget>("imageList")->count(), 0);

    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"newDiskButton", "New Disk"}, {"dpbButton", "DPB"}, {"saveSkewedButton", "Save Skewed"},
        {"mapButton", "Info / Map"},   {"closeButton", "X"},
    };
    for (const auto& b : buttons) {
        auto* button = rig.Find<QPushButton>(b.name);
        QVERIFY2(button != nullptr, b.name);
        QCOMPARE(button->text(), QString(b.caption));
    }
    QCOMPARE(rig.Find<QPushButton>("closeButton")->toolTip(), QString("Close Disk"));
    auto* filter = rig.Find<QCheckBox>("filterBox");
    QCOMPARE(filter->text(), QString("Filter"));
    QVERIFY(!filter->isChecked());

    auto* hskew = rig.Find<QScrollBar>("skewScrollBar");
    QCOMPARE(hskew->minimum(), 0);
    QCOMPARE(hskew->maximum(), 255);
    QCOMPARE(hskew->value(), 0);
    QCOMPARE(rig.Find<QLineEdit>("skewValueBox")->text(), QString("0"));
    for (const char* skew : {"skewScrollBar", "skewValueBox", "saveSkewedButton"})
        QVERIFY2(!rig.Find(skew)->isVisible(), skew);
    for (const char* shown :
         {"driveList", "filterBox", "folderList", "hostList", "newDiskButton", "dpbButton", "mapButton", "wasteBin",
          "closeButton", "captionLine", "formatPicker", "imageList", "statusLine"})
        QVERIFY2(rig.Find(shown)->isVisible(), shown);
    QVERIFY(!rig.Find("formatPicker")->isEnabled());  // no image open: nothing to pick

    const QPixmap bin = rig.Find<QLabel>("wasteBin")->pixmap();
    QCOMPARE(bin.size(), QSize(35, 37));

    // Columns line up only in a fixed-pitch face, whatever the platform's defaults are.
    const struct {
        const char* name;
        double points;
        bool bold;
    } fonts[] = {
        {"hostList", 9.75, false},
        {"imageList", 12, false},
        {"statusLine", 9.75, true},
    };
    for (const auto& f : fonts) {
        const QFont font = rig.Find(f.name)->font();
        QVERIFY2(QFontInfo(font).fixedPitch(), f.name);
        QCOMPARE(font.pointSizeF(), f.points);
        QCOMPARE(font.bold(), f.bold);
    }
    QVERIFY(!rig.state.layoutBusy);
    QVERIFY(rig.prompt.Clean());
    QVERIFY(rig.prompt.shown.empty());
}

void MainWindowTest::ListsNothingBeforeTheFirstLayoutPass() {
    Rig rig([](const TempFolder& f) { f.WriteSized("A.DSK", kSsSdBytes); }, false);
    QVERIFY(rig.state.layoutBusy);
    QCOMPARE(rig.HostRows(), QStringList());
    rig.window->RefreshHostList();  // dropped, not deferred
    QCOMPARE(rig.HostRows(), QStringList());
    rig.window->show();
    QVERIFY(!rig.state.layoutBusy);
    QCOMPARE(rig.HostRows().size(), 2);
}

void MainWindowTest::AWindowStartedMinimisedListsOnceRestored() {
    Rig rig([](const TempFolder& f) { f.WriteSized("A.DSK", kSsSdBytes); }, false);
    rig.window->showMinimized();
    QCoreApplication::processEvents();
    QCOMPARE(rig.HostRows(), QStringList());
    rig.window->showNormal();
    QTRY_COMPARE(rig.HostRows().size(), 2);
    QVERIFY(!rig.state.layoutBusy);
}

void MainWindowTest::ControlsStandAtTheirDesignedPlaces() {
    Rig rig;
    // Client 859 x 622 pixels, the designed 12885 x 9330 twips; a classic frame makes the outer size.
    QCOMPARE(rig.window->size(), QSize(859, 622));
    const struct {
        const char* name;
        QRect pixels;
    } places[] = {
        {"driveList", {0, 0, 225, 21}},
        {"filterBox", {224, 0, 49, 25}},
        {"folderList", {0, 24, 241, 246}},
        {"newDiskButton", {280, 0, 81, 25}},
        {"dpbButton", {360, 0, 81, 25}},
        {"skewScrollBar", {456, 8, 57, 17}},
        {"skewValueBox", {472, 8, 25, 19}},
        {"saveSkewedButton", {520, 0, 81, 25}},
        // Placed by the layout pass for the outer 13005 x 9780 twips.
        {"hostList", {0, 276, 241, 339}},
        {"mapButton", {723, 0, 81, 25}},
        {"wasteBin", {811, 0, 35, 37}},
        {"closeButton", {821, 32, 25, 25}},
        {"captionLine", {248, 32, 373, 25}},
        {"formatPicker", {625, 32, 189, 25}},
        {"imageList", {248, 64, 596, 535}},
        {"statusLine", {256, 599, 596, 17}},
    };
    for (const auto& p : places) QCOMPARE(Geometry(rig, p.name), p.pixels);
}

void MainWindowTest::HostListFollowsFolderAndFilter() {
    Rig rig([](const TempFolder& f) {
        f.WriteSized("GAMES.DSK", kSsSdBytes);
        f.WriteSized("NOTES.TXT", 1025);
        f.Write("Caf\xE9.BIN", "x");  // not UTF-8: shown as Latin-1
        f.Write(".hidden", "x");
    });
    QCOMPARE(rig.HostRows(), QStringList({"Café.BIN       1", "CPMDisks.txt   67",
                                          "GAMES.DSK      8\" SSSD 77x26x128, 243K", "NOTES.TXT      1K"}));
    // The row keeps the raw bytes the program works with.
    auto* list = rig.Find<QListWidget>("hostList");
    QCOMPARE(list->item(0)->data(kFileNameRole).toByteArray(), QByteArray("Caf\xE9.BIN"));

    rig.Find<QCheckBox>("filterBox")->click();
    QVERIFY(rig.state.view.filterTicked);
    QCOMPARE(rig.HostRows(), QStringList({"GAMES.DSK      8\" SSSD 77x26x128, 243K"}));
    rig.Find<QCheckBox>("filterBox")->click();
    QCOMPARE(rig.HostRows().size(), 4);
    QVERIFY(rig.prompt.shown.empty());
}

void MainWindowTest::HostRowShowsNameAndDescriptionEachInItsOwnEncoding() {
    Rig rig([](const TempFolder& f) {
        // A description in UTF-8, a file name in Latin-1.
        f.Write("CPMDisks.txt", std::string("00E90300 1A00030700F2003F00C00010000200 = \xC3\x85") + "bo 8\"\r\n");
        f.WriteSized("Caf\xE9.DSK", kSsSdBytes);
    });
    rig.Find<QCheckBox>("filterBox")->click();
    QCOMPARE(rig.HostRows(), QStringList({QString::fromUtf8("Café.DSK       Åbo 8\"")}));
}

// The host list lays its rows out at the widest row's size: each row must stand where a plain list
// of the same texts puts it, long rows, rows of other scripts and a refill with a longer row too.
void MainWindowTest::HostRowsLieAsAPlainListLaysThemOut() {
    Rig rig([](const TempFolder& f) {
        for (int i = 0; i < 40; ++i)
            f.WriteSized("file" + std::to_string(i) + ".dat", static_cast<std::size_t>(i * 997));
        f.WriteSized("a-much-longer-name-than-the-others-of-this-folder.dsk", 5);
        f.WriteSized("Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.img", 7);  // accented and CJK letters
    });
    auto* hostList = rig.Find<QListWidget>("hostList");
    const auto compare = [&] {
        QListWidget plain;
        plain.setFont(hostList->font());
        plain.resize(hostList->size());
        for (int i = 0; i < hostList->count(); ++i) plain.addItem(hostList->item(i)->text());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        plain.doItemsLayout();
        hostList->doItemsLayout();
        QCOMPARE(hostList->horizontalScrollBar()->maximum(), plain.horizontalScrollBar()->maximum());
        QCOMPARE(hostList->verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
        for (int i = 0; i < hostList->count(); ++i)
            QCOMPARE(hostList->visualItemRect(hostList->item(i)), plain.visualItemRect(plain.item(i)));
    };
    QCOMPARE(hostList->count(), 43);
    compare();
    rig.folder.WriteSized("an-even-longer-name-than-the-long-one-before-it-in-this-folder.dsk", 9);
    QTRY_COMPARE_WITH_TIMEOUT(hostList->count(), 44, 5000);
    compare();
}

void MainWindowTest::FolderAndDriveListsMoveTheHostFolder() {
    Rig rig([](const TempFolder& f) {
        QDir(QString::fromStdString(f.Folder())).mkpath("Sub/Deeper");
        QDir(QString::fromStdString(f.Folder())).mkpath(".secret");
        f.Write("Sub/INNER.DSK", std::string(kSsSdBytes, '\xE5'));
    });
    const QString start = QDir(QString::fromStdString(rig.folder.Folder())).canonicalPath();
    QCOMPARE(rig.state.hostFolder, start.toStdString() + "/");

    auto* dir1 = rig.Find<FolderList>("folderList");
    QStringList rows;
    for (int i = 0; i < dir1->count(); ++i) rows << dir1->item(i)->text().trimmed();
    QCOMPARE(rows.first(), QString("/"));
    QCOMPARE(rows.last(), QString("Sub"));  // the only subfolder: hidden ones are left out
    QCOMPARE(rows.at(rows.size() - 2), QFileInfo(start).fileName());

    // Activating a subfolder goes there; the host list follows (with the catalogue of the current folder).
    emit dir1->itemActivated(dir1->item(dir1->count() - 1));
    QCOMPARE(rig.state.hostFolder, start.toStdString() + "/Sub/");
    QCOMPARE(rig.HostRows(), QStringList({"INNER.DSK      8\" SSSD 77x26x128, 243K"}));
    // Activating a level of the path goes back up.
    emit dir1->itemActivated(dir1->item(dir1->count() - 3));
    QCOMPARE(rig.state.hostFolder, start.toStdString() + "/");

    // Choosing a volume moves the folder list to its root.
    auto* drive1 = rig.Find<DriveList>("driveList");
    const int root = drive1->findData(QStringLiteral("/"));
    QVERIFY(root >= 0);
    QCOMPARE(drive1->currentIndex(), drive1->findData(QStorageInfo(start).rootPath()));
    emit drive1->activated(root);
    QCOMPARE(dir1->Path(), QString("/"));
    QCOMPARE(rig.state.hostFolder, std::string("/"));
    QVERIFY(dir1->count() > 1);  // the root and its subfolders
}

void MainWindowTest::FolderWatcherRefreshesTheList() {
    Rig rig;
    QCOMPARE(rig.HostRows().size(), 1);
    rig.folder.WriteSized("NEW.DSK", kSsSdBytes);
    QTRY_COMPARE_WITH_TIMEOUT(rig.HostRows().size(), 2, 5000);
    QFile::remove(QString::fromStdString(rig.folder.Path("NEW.DSK")));
    QTRY_COMPARE_WITH_TIMEOUT(rig.HostRows().size(), 1, 5000);
}

// A copy in progress changes no folder entry, only the file's size: the rows follow it all the same,
// also when "Filter" hides the file until it reaches an image size.
void MainWindowTest::HostListSeesFilesGrowWhileTheWindowIsActive() {
    Rig rig;
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    rig.folder.WriteSized("COPY.DSK", 100);
    QTRY_VERIFY_WITH_TIMEOUT(rig.HostRows().contains("COPY.DSK       100"), 5000);
    std::filesystem::resize_file(rig.folder.Path("COPY.DSK"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.HostRows().contains("COPY.DSK       4K"), 5000);

    rig.Find<QCheckBox>("filterBox")->click();
    QVERIFY(!rig.HostRows().join('|').contains("COPY.DSK"));
    std::filesystem::resize_file(rig.folder.Path("COPY.DSK"), kSsSdBytes);
    QTRY_VERIFY_WITH_TIMEOUT(rig.HostRows().contains("COPY.DSK       8\" SSSD 77x26x128, 243K"), 5000);
    QVERIFY(rig.prompt.shown.empty());
}

void MainWindowTest::HostFailureIsShownOnceAndKeepsTheList() {
    Rig rig([](const TempFolder& f) { f.WriteSized("A.DSK", 10); });
    const QStringList before = rig.HostRows();
    rig.files.failScan = true;
    rig.Find<QCheckBox>("filterBox")->click();
    const std::string message = "Cannot read folder '" + rig.state.hostFolder + "'";
    QCOMPARE(rig.prompt.shown.size(), std::size_t{1});
    QCOMPARE(rig.prompt.shown[0], (testing::Shown{"message", message, "Error"}));
    QCOMPARE(rig.HostRows(), before);

    // Coming back to the window after the message box does not show the same failure again...
    rig.window->RefreshHostList(true);
    QCOMPARE(rig.prompt.shown.size(), std::size_t{1});
    // ...but the user's own action does.
    rig.Find<QCheckBox>("filterBox")->click();
    QCOMPARE(rig.prompt.shown.size(), std::size_t{2});
    rig.files.failScan = false;
    rig.window->RefreshHostList(true);
    QCOMPARE(rig.HostRows(), before);
}

void MainWindowTest::ResizeKeepsTheMinimumAndStretchesTheImageSide() {
    Rig rig;
    const QStringList moved = {"closeButton", "wasteBin", "mapButton"};
    const QStringList widened = {"imageList", "statusLine"};
    const QStringList kept = {"driveList", "filterBox", "folderList", "hostList", "newDiskButton", "dpbButton"};
    QMap<QString, QRect> before;
    for (QWidget* w : rig.window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        before[w->objectName()] = w->geometry();

    rig.window->resize(959, 622);
    QTRY_COMPARE(rig.window->width(), 959);
    for (const QString& name : moved) QCOMPARE(Geometry(rig, qPrintable(name)), before[name].translated(100, 0));
    for (const QString& name : widened) QCOMPARE(Geometry(rig, qPrintable(name)), before[name].adjusted(0, 0, 100, 0));
    for (const QString& name : kept) QCOMPARE(Geometry(rig, qPrintable(name)), before[name]);
    // The caption line and the format picker share the room left of the close button: the picker ends
    // where it did before the close button, and the caption line takes most of the new room.
    QCOMPARE(Geometry(rig, "formatPicker").right(), before["formatPicker"].right() + 100);
    QCOMPARE(Geometry(rig, "captionLine").left(), before["captionLine"].left());
    QVERIFY(Geometry(rig, "captionLine").width() > before["captionLine"].width() + 50);

    // Smaller than 8500 x 8200 twips outer: the window stops at its minimum.
    rig.window->resize(300, 200);
    QTRY_COMPARE(rig.window->size(), QSize(559, 517));
    // The pass at that size (outer 8505 x 8205 twips): the right-hand controls follow the edge.
    QCOMPARE(Geometry(rig, "closeButton"), QRect(521, 32, 25, 25));
    QCOMPARE(Geometry(rig, "wasteBin"), QRect(511, 0, 35, 37));
    QCOMPARE(Geometry(rig, "mapButton"), QRect(423, 0, 81, 25));
    QCOMPARE(Geometry(rig, "imageList"), QRect(248, 64, 296, 430));
    QCOMPARE(Geometry(rig, "statusLine"), QRect(256, 494, 296, 17));
    QCOMPARE(Geometry(rig, "hostList"), QRect(0, 276, 241, 234));
    QCOMPARE(Geometry(rig, "captionLine"), QRect(248, 32, 162, 25));
    QCOMPARE(Geometry(rig, "formatPicker"), QRect(414, 32, 100, 25));
}

void MainWindowTest::DoubleClickOpensAnImageAndShowsNamesInCodePage437() {
    Rig rig([](const TempFolder& f) {
        std::vector<unsigned char> image(kSsSdBytes, 0xE5);
        // One file, user 0, one record in block 2; its first name byte is 0x0E with bit 7 set: the
        // attribute f1', not shown, over a character code page 437 shows as a note.
        const unsigned char entry[32] = {0, 0x8E, 'T', 'A', 'T', ' ', ' ', ' ', ' ', 'C', 'O', 'M', 0, 0, 0, 1, 2};
        std::copy(std::begin(entry), std::end(entry), image.begin() + kSsSdDirectory);
        f.Write("GAMES.DSK", image);
    });
    auto* list = rig.Find<QListWidget>("hostList");
    QListWidgetItem* games = list->findItems("GAMES.DSK", Qt::MatchStartsWith).value(0);
    QVERIFY(games != nullptr);
    DoubleClick(list, games);

    QVERIFY(rig.state.disk.IsOpen());
    QCOMPARE(rig.Find<QLabel>("captionLine")->text(), QString::fromStdString(rig.state.view.captionLine));
    QVERIFY(rig.Find<QLabel>("statusLine")->text().startsWith("Total Files =1  Free Space = "));
    auto* lb = rig.Find<QListWidget>("imageList");
    QCOMPARE(lb->count(), 1);
    QCOMPARE(lb->item(0)->text(), QString::fromUtf8("♫TAT.COM       1     (      128)  #0  ---"));
    QCOMPARE(lb->item(0)->data(kRawTextRole).toByteArray(),
             QByteArray::fromStdString(ImageListRows(rig.state.disk, ListDirectory(rig.state.disk, rig.state.files), rig.state.thousandsSeparator)[0].text));
    QVERIFY(lb->item(0)->data(kRawTextRole).toByteArray().startsWith("\x0ETAT.COM"));
    QCOMPARE(lb->item(0)->data(kItemDataRole).toInt(), 1);

    // With an image open, a double-click opens nothing else.
    const QString l1 = rig.Find<QLabel>("captionLine")->text();
    QListWidgetItem* other = list->findItems("CPMDisks", Qt::MatchStartsWith).value(0);
    DoubleClick(list, other);
    QCOMPARE(rig.Find<QLabel>("captionLine")->text(), l1);
    QVERIFY(rig.prompt.Clean());
    QVERIFY(rig.prompt.shown.empty());
}

// Another program writes into the open image, renames a new image over it, then removes it: the image
// list follows each change by itself.
void MainWindowTest::ImageListFollowsChangesToTheImageFile() {
    auto entryAt = [](std::vector<unsigned char>& image, int k, const char* name) {
        unsigned char entry[32] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'T', 'X', 'T', 0, 0, 0, 1};
        std::copy(name, name + std::strlen(name), entry + 1);
        std::copy(std::begin(entry), std::end(entry), image.begin() + kSsSdDirectory + 32 * k);
    };
    Rig rig([](const TempFolder& f) { f.WriteSized("WORK.DSK", kSsSdBytes); });
    auto* list = rig.Find<QListWidget>("hostList");
    DoubleClick(list, list->findItems("WORK.DSK", Qt::MatchStartsWith).value(0));
    QVERIFY(rig.state.disk.IsOpen());
    QCOMPARE(rig.Rows("imageList"), QStringList{"<No Files>"});
    const std::string path = rig.folder.Path("WORK.DSK");

    std::vector<unsigned char> image(kSsSdBytes, 0xE5);
    entryAt(image, 0, "ONE");
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(kSsSdDirectory);
        file.write(reinterpret_cast<const char*>(image.data() + kSsSdDirectory), 32);
    }
    QTRY_COMPARE(rig.Rows("imageList"), QStringList{"ONE.TXT        1     (      128)  #0  ---"});

    entryAt(image, 1, "TWO");
    rig.folder.Write("WORK.NEW", image);
    QVERIFY(std::rename(rig.folder.Path("WORK.NEW").c_str(), path.c_str()) == 0);
    QTRY_COMPARE(rig.Rows("imageList").size(), 2);
    // The new file is watched too.
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(kSsSdDirectory);
        file.put(static_cast<char>(0xE5));
    }
    QTRY_COMPARE(rig.Rows("imageList"), QStringList{"TWO.TXT        1     (      128)  #0  ---"});

    QVERIFY(QFile::remove(QString::fromStdString(path)));
    QTRY_COMPARE(rig.Rows("imageList"), QStringList{QString::fromStdString("File '" + path + "' Not exist")});
    QVERIFY(!rig.state.disk.IsOpen());
    QVERIFY(rig.prompt.shown.empty());
}

void MainWindowTest::EndToEndLogNamesWidgetsRowsAndReady() {
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath("e2e.log");
    // Made before the window shows, as the program makes it: the first lines come with the first layout.
    Rig rig([](const TempFolder& f) { f.WriteSized("A.DSK", kSsSdBytes); }, false);
    new morvane::E2eLog(*rig.window, log);
    QVERIFY(rig.Show());

    const auto read = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QTRY_VERIFY(read().endsWith("ready\n"));
    const QStringList lines = read().split('\n', Qt::SkipEmptyParts);
    for (const char* name : {"hostList", "imageList", "wasteBin", "closeButton"}) {
        const QStringList fields = lines.filter(QRegularExpression(QString("^%1 ").arg(name))).value(0).split(' ');
        QCOMPARE(fields.size(), 5);
        const QWidget* widget = rig.Find(name);
        QCOMPARE(QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt()),
                 QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }
    // Each row's centre, for a pointer to aim at.
    auto* list = rig.Find<QListWidget>("hostList");
    QCOMPARE(lines.filter(QRegularExpression("^hostList\\.row\\d+ ")).size(), list->count());
    const QStringList row1 = lines.filter(QRegularExpression("^hostList\\.row1 ")).value(0).split(' ');
    QCOMPARE(row1.size(), 3);
    const QPoint centre = list->viewport()->mapFromGlobal(QPoint(row1[1].toInt(), row1[2].toInt()));
    QCOMPARE(list->itemAt(centre), list->item(1));
    QVERIFY(lines.contains("captionLine.text No File Open"));
    QCOMPARE(lines.last(), QString("ready"));

    // Another window follows in the log while it is on show: its place, its controls, the lines it shows.
    QTest::mouseClick(rig.Find<QPushButton>("mapButton"), Qt::LeftButton);
    QTRY_VERIFY(read().contains("\ndiskMapWindow "));
    QWidget* map = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "diskMapWindow") map = window;
    QVERIFY(map != nullptr);
    const QStringList withMap = read().split('\n', Qt::SkipEmptyParts);
    const auto* text = map->findChild<QWidget*>("mapText");
    QVERIFY(withMap.contains(QString("diskMapWindow.mapText %1 %2 %3 %4")
                                 .arg(text->mapToGlobal(QPoint(0, 0)).x())
                                 .arg(text->mapToGlobal(QPoint(0, 0)).y())
                                 .arg(text->width())
                                 .arg(text->height())));
    // Every line the text box shows, in order.
    const QStringList shownLines = static_cast<const QPlainTextEdit*>(text)->toPlainText().split('\n');
    QVERIFY(shownLines.size() > 2);
    QStringList loggedLines;
    for (const QString& line : withMap.filter(QRegularExpression("^diskMapWindow\\.mapText\\.line\\d+ ")))
        loggedLines << line.section(' ', 1);
    QCOMPARE(loggedLines, shownLines);
    QVERIFY(map->close());
    QTRY_VERIFY(!read().contains("diskMapWindow"));

    // The main window's own changes follow: an image opened shows in the caption's line.
    rig.DoubleClickHostRow("A.DSK");
    QVERIFY(rig.state.disk.IsOpen());
    const QString caption = rig.Find<QLabel>("captionLine")->text();
    QTRY_VERIFY(read().contains("\ncaptionLine.text " + caption + "\n"));
}

MORVANE_QT_TEST(MainWindowTest)
#include "main_window_test.moc"
