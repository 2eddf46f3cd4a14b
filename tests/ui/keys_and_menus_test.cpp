// Keys, context menus, tab order and accessible names of the main window, offscreen. The keys and
// menu entries make the drops the drag gestures make: same operations, same questions.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/platform/host_files.h"
#include "support/qt_test_program.h"
#include "support/window_rig.h"
#include "ui/designer_window.h"
#include "ui/dpb_window.h"
#include "ui/drag_lists.h"
#include "ui/list_actions.h"
#include "ui/map_window.h"

using namespace morvane;
using morvane::testing::kSsSdBytes;
using morvane::testing::Shown;
using morvane::testing::TempFolder;

namespace {

// A shown, active window over a folder holding the catalogue, an empty image WORK.DSK and HELLO.TXT.
struct Rig : morvane::testing::WindowRig<LocalHostFiles> {
    Rig()
        : WindowRig([](const TempFolder& f) {
              f.WriteSized("WORK.DSK", kSsSdBytes);
              f.Write("HELLO.TXT", std::string(300, 'H'));
          }) {
        QVERIFY(Show());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        actions = window->findChild<ListActions*>();
        QVERIFY(actions);
    }
    // Selects the row of list that starts with rowStart and gives the list the focus.
    DragList* Select(const char* list, const QString& rowStart) {
        auto* view = Find<DragList>(list);
        view->setFocus();
        QListWidgetItem* item = view->findItems(rowStart, Qt::MatchStartsWith).value(0);
        view->setCurrentItem(item);
        return view;
    }
    void Key(const char* list, const QString& rowStart, int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Select(list, rowStart), static_cast<Qt::Key>(key), modifiers);
    }
    QStringList MenuTexts(const char* list, const QString& rowStart) {
        auto* view = Find<DragList>(list);
        QListWidgetItem* item = view->findItems(rowStart, Qt::MatchStartsWith).value(0);
        QStringList texts;
        for (QAction* action : actions->ActionsForRow(*view, item ? view->row(item) : -1)) texts << action->text();
        return texts;
    }
    void Choose(const char* list, const QString& rowStart, const QString& entry) {
        auto* view = Select(list, rowStart);
        for (QAction* action : actions->ActionsForRow(*view, view->currentRow()))
            if (action->text() == entry) return action->trigger();
        QFAIL(qPrintable("no entry " + entry + " for " + rowStart));
    }

    ListActions* actions = nullptr;
};

}  // namespace

class KeysAndMenusTest : public QObject {
    Q_OBJECT
private slots:
    void KeysAndMenuEntriesMakeTheDrops();
    void ContextMenuComesForTheRowUnderThePointer();
    void DeleteAndTheMenuActOnEverySelectedRow();
    void AfterEachFileOfSeveralTheListShowsWhatItChanged();
    void TabFollowsTheLayout();
    void EveryControlHasAnAccessibleName();
};

void KeysAndMenusTest::KeysAndMenuEntriesMakeTheDrops() {
    Rig rig;
    const QString hostFolder = QString::fromStdString(rig.folder.Folder());

    // "Open as" a kind reads any file as that kind: the image's bytes as SIMH's sectors are 58 tracks
    // of a disk no format has, and the refusal says so.
    QCOMPARE(rig.MenuTexts("hostList", "WORK.DSK"), (QStringList{"Open as Image", "Open as", "Delete"}));
    auto* openAs = rig.window->findChild<QMenu*>(QStringLiteral("openAsKind"));
    QVERIFY(openAs);
    QStringList kinds;
    for (QAction* action : openAs->actions()) kinds << action->text();
    QCOMPARE(kinds, (QStringList{"SIMH", "MYZ80", "JV3"}));
    rig.Select("hostList", "WORK.DSK");
    openAs->findChild<QAction*>(QStringLiteral("openAsSIMH"))->trigger();
    QVERIFY(!rig.state.disk.IsOpen());
    QVERIFY(!rig.prompt.shown.empty());
    QVERIFY2(rig.prompt.shown.back().text.find("SIMH, 58x32x128: no disk format of this geometry is known") !=
                 std::string::npos,
             rig.prompt.shown.back().text.c_str());
    rig.prompt.shown.clear();

    // Enter on a host row opens it, as the double-click does; with an image open it does nothing.
    rig.Key("hostList", "WORK.DSK", Qt::Key_Return);
    QVERIFY(rig.state.disk.IsOpen());
    QCOMPARE(rig.state.disk.imageName, std::string("WORK.DSK"));
    rig.Key("hostList", "HELLO.TXT", Qt::Key_Enter);
    QCOMPARE(rig.state.disk.imageName, std::string("WORK.DSK"));
    QCOMPARE(rig.Rows("imageList").filter("HELLO.TXT"), QStringList());

    // With an image open the host row's entry copies it in, as the drop on the image list does.
    QCOMPARE(rig.MenuTexts("hostList", "HELLO.TXT"), (QStringList{"Copy into Image", "Delete"}));
    rig.Choose("hostList", "HELLO.TXT", "Copy into Image");
    QCOMPARE(rig.Rows("imageList"), QStringList{"HELLO.TXT      3     (      384)  #0  ---"});

    // Delete on a host row asks the waste bin's question; the open image's own file is refused.
    rig.prompt.Answer("Yes");
    rig.Key("hostList", "HELLO.TXT", Qt::Key_Delete);
    QVERIFY(!QFile::exists(hostFolder + "HELLO.TXT"));
    rig.Key("hostList", "WORK.DSK", Qt::Key_Delete);
    QVERIFY(QFile::exists(hostFolder + "WORK.DSK"));

    // A CP/M row copies out to the host folder, and Delete asks before it deletes.
    QCOMPARE(rig.MenuTexts("imageList", "HELLO.TXT"),
             (QStringList{"Copy out to Host Folder", "Delete", "View", "Rename", "Properties"}));
    rig.Choose("imageList", "HELLO.TXT", "Copy out to Host Folder");
    QCOMPARE(rig.folder.Read("HELLO.TXT").size(), std::size_t{300});  // its exact length
    rig.prompt.Answer("No").Answer("Yes");
    rig.Key("imageList", "HELLO.TXT", Qt::Key_Delete);
    QCOMPARE(rig.Rows("imageList").filter("HELLO.TXT").size(), 1);
    rig.Choose("imageList", "HELLO.TXT", "Delete");
    QCOMPARE(rig.Rows("imageList").filter("HELLO.TXT"), QStringList());

    const std::vector<Shown> shown = {
        {"question", "Delete File 'HELLO.TXT'", "DELETE?"},
        {"message", "Cannot Delete File, must close file first", "Delete ERROR"},
        {"question", "Delete File 'HELLO.TXT'", "DELETE?"},
        {"question", "Delete File 'HELLO.TXT'", "DELETE?"},
    };
    QCOMPARE(rig.prompt.shown, shown);
    QVERIFY(rig.prompt.Clean());

    // Ctrl+W closes the image from anywhere in the window, as "X" does.
    rig.Key("hostList", "WORK.DSK", Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!rig.state.disk.IsOpen());
    QCOMPARE(rig.Find<QLabel>("captionLine")->text(), QString());
    QCOMPARE(rig.Rows("imageList"), QStringList());
}

void KeysAndMenusTest::ContextMenuComesForTheRowUnderThePointer() {
    Rig rig;
    auto* hostList = rig.Find<DragList>("hostList");
    hostList->setCurrentRow(-1);
    QListWidgetItem* work = hostList->findItems(QStringLiteral("WORK.DSK"), Qt::MatchStartsWith).value(0);
    QStringList shown;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) shown << action->text();
            menu->close();
        }
    });
    const QPoint at = hostList->visualItemRect(work).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, hostList->viewport()->mapToGlobal(at));
    QApplication::sendEvent(hostList->viewport(), &event);
    QCOMPARE(shown, (QStringList{"Open as Image", "Open as", "Delete"}));
    QCOMPARE(hostList->currentItem(), work);
    // Choosing nothing does nothing.
    QVERIFY(!rig.state.disk.IsOpen());
    QVERIFY(rig.prompt.shown.empty());
    // Below the last row, and in an image list with no image, there is nothing to offer.
    QVERIFY(rig.actions->ActionsForRow(*hostList, hostList->count()).isEmpty());
    QVERIFY(rig.actions->ActionsForRow(*rig.Find<DragList>("imageList"), 0).isEmpty());
}

void KeysAndMenusTest::DeleteAndTheMenuActOnEverySelectedRow() {
    Rig rig;
    rig.folder.Write("ONE.TXT", "1");
    rig.folder.Write("TWO.TXT", "2");
    rig.window->RefreshHostList();
    auto* hostList = rig.Find<DragList>("hostList");
    hostList->setFocus();
    QListWidgetItem* one = hostList->findItems(QStringLiteral("ONE.TXT"), Qt::MatchStartsWith).value(0);
    QListWidgetItem* two = hostList->findItems(QStringLiteral("TWO.TXT"), Qt::MatchStartsWith).value(0);
    hostList->setCurrentItem(two);
    one->setSelected(true);

    // The menu of a row among those selected keeps them all selected.
    QTimer::singleShot(0, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
    });
    const QPoint at = hostList->visualItemRect(one).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, hostList->viewport()->mapToGlobal(at));
    QApplication::sendEvent(hostList->viewport(), &event);
    QCOMPARE(hostList->SelectedRows().size(), std::size_t{2});
    QCOMPARE(hostList->currentItem(), one);

    // Delete asks about each, the first with the answers to all, and deletes both.
    rig.prompt.Answer("Yes").Answer("Yes");
    // Back from the menu, which the offscreen platform leaves with no active window.
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    hostList->setFocus();
    QTest::keyClick(hostList, Qt::Key_Delete);
    const std::vector<Shown> shown = {{"question of several", "Delete File 'ONE.TXT'", "DELETE?"},
                                      {"question", "Delete File 'TWO.TXT'", "DELETE?"}};
    QCOMPARE(rig.prompt.shown, shown);
    QVERIFY(!QFile::exists(QString::fromStdString(rig.folder.Path("ONE.TXT"))));
    QVERIFY(!QFile::exists(QString::fromStdString(rig.folder.Path("TWO.TXT"))));
    QVERIFY(QFile::exists(QString::fromStdString(rig.folder.Path("HELLO.TXT"))));
    QVERIFY(rig.prompt.Clean());
}

// Several CP/M files deleted in turn: by the question about the second, the list no longer shows the first.
void KeysAndMenusTest::AfterEachFileOfSeveralTheListShowsWhatItChanged() {
    Rig rig;
    rig.folder.Write("ONE.TXT", "1");
    rig.folder.Write("TWO.TXT", "2");
    rig.window->RefreshHostList();
    rig.Key("hostList", "WORK.DSK", Qt::Key_Return);
    rig.Choose("hostList", "ONE.TXT", "Copy into Image");
    rig.Choose("hostList", "TWO.TXT", "Copy into Image");
    const QString one = "ONE.TXT        1     (      128)  #0  ---";
    const QString two = "TWO.TXT        1     (      128)  #0  ---";
    QCOMPARE(rig.Rows("imageList"), (QStringList{one, two}));

    QList<QStringList> listedAtEachQuestion;
    rig.prompt.onShown = [&](const Shown&) { listedAtEachQuestion << rig.Rows("imageList"); };
    rig.prompt.Answer("Yes").Answer("Yes");
    DragList* imageList = rig.Select("imageList", "ONE.TXT");
    imageList->item(1)->setSelected(true);
    QTest::keyClick(imageList, Qt::Key_Delete);
    QCOMPARE(listedAtEachQuestion, (QList<QStringList>{{one, two}, {two}}));
    QCOMPARE(rig.Rows("imageList"), QStringList{"<No Files>"});
    QVERIFY(rig.prompt.Clean());
}

void KeysAndMenusTest::TabFollowsTheLayout() {
    Rig rig;
    rig.Find("driveList")->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The skew tools are hidden until the "Adj" box shows them, and take no focus meanwhile.
    const QStringList expected = {"driveList", "filterBox",   "folderList", "hostList",    "newDiskButton",
                                  "dpbButton", "checkButton", "mapButton",  "closeButton", "imageList"};
    QCOMPARE(visited, expected);
}

void KeysAndMenusTest::EveryControlHasAnAccessibleName() {
    Rig rig;
    DesignerWindow designer(rig.state, nullptr);
    DiskParameterBlockWindow dpb(rig.state, {}, nullptr);
    DiskMapWindow map(rig.state);
    for (QWidget* window : std::initializer_list<QWidget*>{rig.window.get(), &designer, &dpb, &map}) {
        for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool interactive = qobject_cast<QAbstractButton*>(control) ||
                                     qobject_cast<QAbstractScrollArea*>(control) || qobject_cast<QComboBox*>(control) ||
                                     qobject_cast<QAbstractSlider*>(control) || qobject_cast<QLineEdit*>(control) ||
                                     control->objectName() == "wasteBin";
            if (!interactive) continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(control->objectName()));
        }
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(rig.Find("closeButton"))->text(QAccessible::Name),
             QStringLiteral("Close Disk"));
}

MORVANE_QT_TEST(KeysAndMenusTest)
#include "keys_and_menus_test.moc"
