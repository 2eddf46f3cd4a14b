// Dragging rows of the main window's lists, offscreen: pointer events go through the real handlers,
// and the swapped drag call lets go over the target the way a real drop records it.
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "core/platform/host_files.h"
#include "support/fake_environment.h"
#include "support/qt_test_program.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"
#include "support/window_rig.h"
#include "ui/drag_lists.h"
#include "ui/main_window.h"
#include "ui/window/window_state.h"

using namespace morvane;
using morvane::testing::FakeEnvironment;
using morvane::testing::kSsSdBytes;
using morvane::testing::ScriptedPrompt;
using morvane::testing::Shown;
using morvane::testing::TempFolder;

namespace {

constexpr std::size_t kHelloBytes = 300;  // not whole records: the export pads the last one

class FailingFiles : public LocalHostFiles {
public:
    Status WriteFileInPieces(const std::string& path, const NextPiece& next) override {
        if (failWrites) return Status::Fail("Cannot write '" + path + "': No space left on device");
        return LocalHostFiles::WriteFileInPieces(path, next);
    }
    bool failWrites = false;
};

std::string HelloBytes() {
    std::string bytes;
    for (std::size_t i = 0; i < kHelloBytes; ++i) bytes += static_cast<char>('A' + i % 26);
    return bytes;
}

// A shown window over a folder holding the catalogue, an empty image WORK.DSK and HELLO.TXT.
struct Rig : morvane::testing::WindowRig<FailingFiles> {
    Rig()
        : WindowRig([](const TempFolder& f) {
              f.WriteSized("WORK.DSK", kSsSdBytes);
              f.Write("HELLO.TXT", HelloBytes());
          }) {
        drags = window->findChild<DragLists*>();
        drags->startDrag = [this](DragList& source) {
            started << source.objectName();
            if (dropOn != DropTarget::None) drags->Drop(dropOn);
        };
        QVERIFY(Show());
    }
    QPoint RowCentre(const char* list, const QString& rowStart) const {
        auto* view = Find<DragList>(list);
        QListWidgetItem* item = view->findItems(rowStart, Qt::MatchStartsWith).value(0);
        return item ? view->visualItemRect(item).center() : QPoint(-1, -1);
    }
    // Presses on the row, moves well past the threshold and lets go over target.
    void Drag(const char* list, const QString& rowStart, DropTarget target) {
        QWidget* viewport = Find<DragList>(list)->viewport();
        const QPoint at = RowCentre(list, rowStart);
        QVERIFY2(at.x() >= 0, qPrintable(rowStart));
        dropOn = target;
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseMove(viewport, at + QPoint(12, 0));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at + QPoint(12, 0));
    }

    DragLists* drags = nullptr;
    DropTarget dropOn = DropTarget::None;
    QStringList started;
};

}  // namespace

class DragDropTest : public QObject {
    Q_OBJECT
private slots:
    void DragStartsPastTheThresholdWithTheLeftButtonAlone_data();
    void DragStartsPastTheThresholdWithTheLeftButtonAlone();
    void DropsOpenImportExportDeleteAndClose();
    void SeveralSelectedRowsMoveTogether();
    void FailedExportIsShown();
    void DragsFromElsewhereAreRefused();
};

// 7 px is 105 twips, past the 100-twip square; 6 px is 90 twips, inside it.
void DragDropTest::DragStartsPastTheThresholdWithTheLeftButtonAlone_data() {
    QTest::addColumn<Qt::MouseButton>("first");
    QTest::addColumn<Qt::MouseButton>("second");  // held as well
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<bool>("starts");
    QTest::newRow("6 px right") << Qt::LeftButton << Qt::NoButton << QPoint(6, 0) << false;
    QTest::newRow("6 px up and left") << Qt::LeftButton << Qt::NoButton << QPoint(-6, -6) << false;
    QTest::newRow("7 px right") << Qt::LeftButton << Qt::NoButton << QPoint(7, 0) << true;
    QTest::newRow("7 px up") << Qt::LeftButton << Qt::NoButton << QPoint(0, -7) << true;
    QTest::newRow("left and right held") << Qt::LeftButton << Qt::RightButton << QPoint(20, 0) << false;
    QTest::newRow("right alone") << Qt::RightButton << Qt::NoButton << QPoint(20, 0) << false;
}

void DragDropTest::DragStartsPastTheThresholdWithTheLeftButtonAlone() {
    QFETCH(Qt::MouseButton, first);
    QFETCH(Qt::MouseButton, second);
    QFETCH(QPoint, move);
    QFETCH(bool, starts);
    Rig rig;
    QWidget* viewport = rig.Find<DragList>("hostList")->viewport();
    // Another row is selected first: the press itself must pick the row it lands on.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rig.RowCentre("hostList", "WORK.DSK"));
    rig.started.clear();
    rig.state.drag.source = DragSource::None;
    rig.state.drag.dragged.fileName.clear();
    const QPoint at = rig.RowCentre("hostList", "HELLO.TXT");
    QTest::mousePress(viewport, first, {}, at);
    if (second != Qt::NoButton) QTest::mousePress(viewport, second, {}, at);
    QTest::mouseMove(viewport, at + move);
    if (second != Qt::NoButton) QTest::mouseRelease(viewport, second, {}, at + move);
    QTest::mouseRelease(viewport, first, {}, at + move);

    QCOMPARE(rig.started, starts ? QStringList{"hostList"} : QStringList{});
    QCOMPARE(rig.state.drag.source, starts ? DragSource::HostList : DragSource::None);
    QCOMPARE(rig.state.drag.dragged.fileName, std::string(starts ? "HELLO.TXT" : ""));
    QVERIFY(!rig.state.drag.anchoredRow.has_value());  // every release ends the anchor
    QVERIFY(rig.prompt.shown.empty());
}

void DragDropTest::DropsOpenImportExportDeleteAndClose() {
    Rig rig;
    auto* l1 = rig.Find<QLabel>("captionLine");

    // A host row on the image list with no image open opens it.
    rig.Drag("hostList", "WORK.DSK", DropTarget::ImageList);
    QCOMPARE(rig.started, QStringList{"hostList"});
    QVERIFY(rig.state.disk.IsOpen());
    QVERIFY(l1->text().startsWith(QString::fromStdString(rig.state.hostFolder + "WORK.DSK")));

    // With the image open, a host row dropped there is imported.
    rig.Drag("hostList", "HELLO.TXT", DropTarget::ImageList);
    QCOMPARE(rig.Rows("imageList"), QStringList{"HELLO.TXT      3     (      384)  #0  ---"});

    // Rows dropped back on their own list do nothing.
    rig.Drag("imageList", "HELLO.TXT", DropTarget::ImageList);
    rig.Drag("hostList", "HELLO.TXT", DropTarget::HostList);
    QCOMPARE(rig.Rows("imageList").size(), 1);
    QVERIFY(rig.prompt.shown.empty());

    // A host row on the waste bin: asked, then deleted, and the host list follows.
    rig.prompt.Answer("Yes");
    rig.Drag("hostList", "HELLO.TXT", DropTarget::WasteBin);
    QVERIFY(!QFile::exists(QString::fromStdString(rig.folder.Path("HELLO.TXT"))));
    QCOMPARE(rig.Rows("hostList").filter("HELLO.TXT"), QStringList());

    // A CP/M row on the host list is exported at its exact length.
    rig.Drag("imageList", "HELLO.TXT", DropTarget::HostList);
    const std::vector<unsigned char> exported = rig.folder.Read("HELLO.TXT");
    QCOMPARE(std::string(exported.begin(), exported.end()), HelloBytes());
    QCOMPARE(rig.Rows("hostList").filter("HELLO.TXT").size(), 1);

    // A CP/M row on the waste bin: asked, then deleted from the image.
    rig.prompt.Answer("Yes");
    rig.Drag("imageList", "HELLO.TXT", DropTarget::WasteBin);
    QCOMPARE(rig.Rows("imageList").filter("HELLO.TXT"), QStringList());

    const std::vector<Shown> asked = {{"question", "Delete File 'HELLO.TXT'", "DELETE?"},
                                      {"question", "Delete File 'HELLO.TXT'", "DELETE?"}};
    QCOMPARE(rig.prompt.shown, asked);
    QVERIFY(rig.prompt.Clean());

    // "Close Disk": nothing open, the image side empty.
    QTest::mouseClick(rig.Find<QPushButton>("closeButton"), Qt::LeftButton);
    QVERIFY(!rig.state.disk.IsOpen());
    QCOMPARE(l1->text(), QString());
    QCOMPARE(rig.Rows("imageList"), QStringList());
}

void DragDropTest::SeveralSelectedRowsMoveTogether() {
    Rig rig;
    rig.Drag("hostList", "WORK.DSK", DropTarget::ImageList);
    for (const char* name : {"ONE.TXT", "TWO.TXT", "THREE.TXT"}) rig.folder.Write(name, std::string(200, name[1]));
    rig.window->RefreshHostList();
    QWidget* hosts = rig.Find<DragList>("hostList")->viewport();

    // Ctrl adds rows to the selection; a plain press on one of them keeps them all for the drag.
    QTest::mouseClick(hosts, Qt::LeftButton, {}, rig.RowCentre("hostList", "ONE.TXT"));
    QTest::mouseClick(hosts, Qt::LeftButton, Qt::ControlModifier, rig.RowCentre("hostList", "TWO.TXT"));
    QTest::mouseClick(hosts, Qt::LeftButton, Qt::ControlModifier, rig.RowCentre("hostList", "THREE.TXT"));
    QCOMPARE(rig.Find<DragList>("hostList")->SelectedRows().size(), std::size_t{3});
    rig.Drag("hostList", "TWO.TXT", DropTarget::ImageList);
    QCOMPARE(rig.Rows("imageList"),
             (QStringList{"ONE.TXT        2     (      256)  #0  ---", "THREE.TXT      2     (      256)  #0  ---",
                          "TWO.TXT        2     (      256)  #0  ---"}));
    QVERIFY(rig.prompt.shown.empty());

    // Shift selects a run of CP/M rows; one question, answered for all, deletes them all.
    QWidget* image = rig.Find<DragList>("imageList")->viewport();
    QTest::mouseClick(image, Qt::LeftButton, {}, rig.RowCentre("imageList", "ONE.TXT"));
    QTest::mouseClick(image, Qt::LeftButton, Qt::ShiftModifier, rig.RowCentre("imageList", "TWO.TXT"));
    rig.prompt.Answer("Yes to all");
    rig.Drag("imageList", "THREE.TXT", DropTarget::WasteBin);
    QCOMPARE(rig.prompt.shown, (std::vector<Shown>{{"question of several", "Delete File 'ONE.TXT'", "DELETE?"}}));
    QCOMPARE(rig.Rows("imageList").filter(".TXT"), QStringList());
    QVERIFY(rig.prompt.Clean());

    // One row pressed alone drags that row alone, however many were selected before.
    QTest::mouseClick(hosts, Qt::LeftButton, {}, rig.RowCentre("hostList", "ONE.TXT"));
    QTest::mouseClick(hosts, Qt::LeftButton, Qt::ControlModifier, rig.RowCentre("hostList", "TWO.TXT"));
    QTest::mouseClick(hosts, Qt::LeftButton, {}, rig.RowCentre("hostList", "THREE.TXT"));
    rig.Drag("hostList", "THREE.TXT", DropTarget::ImageList);
    QCOMPARE(rig.Rows("imageList"), QStringList{"THREE.TXT      2     (      256)  #0  ---"});
}

void DragDropTest::FailedExportIsShown() {
    Rig rig;
    rig.Drag("hostList", "WORK.DSK", DropTarget::ImageList);
    rig.Drag("hostList", "HELLO.TXT", DropTarget::ImageList);
    QFile::remove(QString::fromStdString(rig.folder.Path("HELLO.TXT")));
    rig.files.failWrites = true;
    rig.Drag("imageList", "HELLO.TXT", DropTarget::HostList);
    const std::string message = "Cannot write '" + rig.folder.Folder() + "HELLO.TXT': No space left on device";
    QCOMPARE(rig.prompt.shown, (std::vector<Shown>{{"message", message, "Error"}}));
    QVERIFY(!QFile::exists(QString::fromStdString(rig.folder.Path("HELLO.TXT"))));
}

void DragDropTest::DragsFromElsewhereAreRefused() {
    Rig rig;
    // No drag of ours is running: the data comes from another program.
    QMimeData data;
    data.setText(QStringLiteral("WORK.DSK"));
    for (QWidget* target : {rig.Find<DragList>("imageList")->viewport(), rig.Find<DragList>("hostList")->viewport(),
                            rig.Find("wasteBin")}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.accept();
        QApplication::sendEvent(target, &enter);
        QVERIFY(!enter.isAccepted());
    }
}

MORVANE_QT_TEST(DragDropTest)
#include "drag_drop_test.moc"
