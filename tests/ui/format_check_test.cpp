// The "Format Check" list, offscreen: it opens with no format picked and Cancel as the default, fits its
// screen with OK and Cancel on it, and a disk whose format is in doubt takes no write and keeps no
// memory from gestures answered with every question's default.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "core/disk/format_memory.h"
#include "core/platform/host_files.h"
#include "support/qt_test_program.h"
#include "support/window_rig.h"
#include "ui/drag_lists.h"
#include "ui/file_properties_dialog.h"
#include "ui/file_viewer.h"
#include "ui/qt_prompt.h"

using namespace morvane;
using morvane::testing::ShownWindow;
using morvane::testing::TempFolder;

namespace {

// Every question answered with its default, as one Enter would: No for a destructive one, Cancel for a
// list. An input box has no default: it gets the new name.
class DefaultAnswers : public morvane::testing::ScriptedPrompt {
public:
    // Question records each question as "question", then answers true only for
    // QuestionKind::Plain; every other kind gets false.
    bool Question(const std::string& text, const std::string& title, QuestionKind kind) override {
        Show({"question", text, title});
        return kind == QuestionKind::Plain;
    }
    Reply QuestionOfSeveral(const std::string& text, const std::string& title, QuestionKind kind) override {
        // The reply goes through Question, so each question of several is recorded as a plain
        // "question". It is Yes only for a Plain kind and never a reply to all.
        return Question(text, title, kind) ? Reply::Yes : Reply::No;
    }
    std::optional<std::size_t> Pick(const std::string& text, const std::string& title,
                                    const std::vector<std::string>& choices) override {
        Show({"pick", text, title});
        // Every choices list offered is kept in order in `offered`. Returning nullopt is the
        // answer Cancel gives.
        offered.push_back(choices);
        return std::nullopt;
    }
    std::string Input(const std::string& text, const std::string& title) override {
        Show({"input", text, title});
        // The name returned is the same as the NEW.TXT the rig writes to the host folder.
        return "NEW.TXT";
    }
};

// Two formats of 655,360 bytes whose directories lie in the same sectors (a first directory sector
// reads alike) but whose blocks lie elsewhere: attwp, defined first, is what the disk opens as.
const char* const kTwins =
    "diskdef attwp\n  seclen 256\n  tracks 80\n  sectrk 32\n  blocksize 2048\n  maxdir 128\n  boottrk 1\n"
    "  logicalextents 1\n"
    "  skewtab 0,2,4,6,8,10,12,14,1,3,5,7,9,11,13,15,16,18,20,22,24,26,28,30,17,19,21,23,25,27,29,31\n"
    "  os 2.2\nend\n\n"
    "diskdef scp624\n  seclen 256\n  tracks 160\n  sectrk 16\n  blocksize 2048\n  maxdir 128\n  skew 0\n"
    "  boottrk 2\n  os 2.2\nend\n";
// Both definitions come to this size: attwp is 80 tracks × 32 sectors × 256 = 655,360, and scp624
// is 160 × 16 × 256 = 655,360.
constexpr std::size_t kTwinBytes = 655360;

// An scp624 disk holding FOUR.TXT (24 records in blocks 2 and 3, which scp624 puts right after the
// directory) and NEW.TXT on the host to drop.
std::vector<unsigned char> Scp624Disk() {
    // 0xE5 fills the whole image, so every directory entry except the one copied in below reads as
    // unused.
    std::vector<unsigned char> disk(kTwinBytes, 0xE5);
    // For scp624 this is 2 boot tracks × 16 × 256 = 8192. For attwp it is 1 boot track × 32 × 256,
    // also 8192, which is why the first directory sector reads alike under both.
    const std::size_t directory = 8192;  // two boot tracks of 16 sectors of 256 bytes
    // User 0, FOUR.TXT, extent 0, 24 records at byte 15. Blocks 2 and 3 are 16-bit little-endian
    // pairs from byte 16, since (655,360 − 8192) / 2048 = 316 blocks is more than one byte can
    // number.
    const unsigned char entry[32] = {0, 'F', 'O', 'U', 'R', ' ', ' ', ' ', ' ', 'T', 'X', 'T', 0, 0, 0, 24,
                                     2, 0,   3,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0};
    std::copy(std::begin(entry), std::end(entry), disk.begin() + directory);
    // Block 2 starts 2 × 2048 = 4096 bytes past the directory, at 12288, in scp624's unskewed
    // layout. The 24 × 128 = 3072 bytes of repeating a–z fill block 2 and the first 1024 bytes of
    // block 3.
    for (std::size_t k = 0; k < 24 * 128; ++k)
        disk[directory + 2 * 2048 + k] = static_cast<unsigned char>('a' + k % 26);
    return disk;
}

struct Rig : morvane::testing::WindowRig<LocalHostFiles, DefaultAnswers> {
    Rig()
        : WindowRig([](const TempFolder& f) {
              f.Write("diskdefs", kTwins);
              f.Write("SCP.IMG", Scp624Disk());
              f.Write("NEW.TXT", "a new file\r\n");
          }) {
        // The config home points into the rig's own folder, so any format memory would land where
        // FormatMemoryPath(rig.env) looks for it.
        env.variables["XDG_CONFIG_HOME"] = config.Path("");
        QVERIFY(Show());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Return on the image row opens it. Whatever the opening showed is cleared at the end, so
        // each test sees only the prompts its own gesture brings.
        QTest::keyClick(Select("hostList", "SCP.IMG"), Qt::Key_Return);
        // Both formats read the same directory sectors, so FOUR.TXT is listed under attwp even
        // though its data lies where scp624 puts it.
        QCOMPARE(state.disk.formatName, std::string("attwp"));
        QCOMPARE(Rows("imageList").filter("FOUR.TXT").size(), 1);
        prompt.shown.clear();
    }
    // Gives the list focus and makes current the first row starting with rowStart. value(0) yields
    // null when no row matches.
    DragList* Select(const char* list, const QString& rowStart) {
        auto* view = Find<DragList>(list);
        view->setFocus();
        view->setCurrentItem(view->findItems(rowStart, Qt::MatchStartsWith).value(0));
        return view;
    }
    void Trigger(const char* list, const QString& rowStart, const char* action) {
        // Runs the named QAction found among the list's children without opening a menu, so that
        // action must exist there.
        Select(list, rowStart)->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    TempFolder config;
};

}  // namespace

class FormatCheckTest : public QObject {
    Q_OBJECT
private slots:
    void TheListFitsItsScreenWithNoneAndCancelAsTheDefault();
    void AFormatIsPickedByAClickOrByArrowKeysAndEnter();
    // One row per gesture; QTest runs the slot of the same name without _data once for each row.
    void DefaultAnswersWriteNothingAndRememberNothing_data();
    void DefaultAnswersWriteNothingAndRememberNothing();
};

// Choices as long as Debian's paths make them, under a question of several lines.
static const std::vector<std::string> kLongChoices = {
    "cpm86-720 (/usr/share/morvane/diskdefs:1234)" + std::string(120, ' ') + "x  (as read now)",
    "cf2dd (/home/someone/a/very/long/folder/name/that/goes/on/and/on/and/on/and/on/diskdefs:2345)" +
        std::string(160, ' ') + "y"};
static const std::string kQuestion =
    "'DISK.IMG': The disk's format is in doubt: other formats read its directory alike but place files "
    "elsewhere: cf2dd (/home/someone/a/very/long/folder/name/diskdefs:2345); it is read as cpm86-720 "
    "(/usr/share/morvane/diskdefs:1234). Files read or written now may be damaged or wrong. Pick the disk's "
    "format first; Cancel changes nothing.";

void FormatCheckTest::TheListFitsItsScreenWithNoneAndCancelAsTheDefault() {
    QtPrompt prompt;
    bool seen = false;
    // A zero timer fires once Pick's modal loop is running, so activeModalWidget is the box Pick
    // opened. A failing QVERIFY only leaves the lambda, so `seen` afterwards shows the checks
    // reached the box.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box && box->objectName() == "pickDialog");
        seen = true;
        const QRect screen = box->screen()->availableGeometry();
        // The choices carry runs of 120 and 160 spaces, yet the box must be no wider than its
        // screen's free area or 1280 pixels.
        QVERIFY2(box->width() <= screen.width() && box->width() <= 1280, qPrintable(QString::number(box->width())));
        auto* list = box->findChild<QListWidget*>("pickList");
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(box->findChild<QLabel*>("pickText")->wordWrap());
        auto* buttons = box->findChild<QDialogButtonBox*>("pickButtons");
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
        for (QPushButton* button : {ok, cancel}) {
            QVERIFY(button->isVisible());
            // Each button's rectangle, mapped into the box's coordinates, must lie wholly inside
            // the box so neither is cut off.
            const QRect at(button->mapTo(box, QPoint(0, 0)), button->size());
            QVERIFY2(box->rect().contains(at), qPrintable(button->text()));
        }
        // With no row selected OK is disabled and Cancel is the default, so the Return below
        // cancels and Pick returns nullopt.
        QVERIFY(!ok->isEnabled());
        QVERIFY(cancel->isDefault());
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(prompt.Pick(kQuestion, "Format Check", kLongChoices), std::nullopt);
    QVERIFY(seen);
}

void FormatCheckTest::AFormatIsPickedByAClickOrByArrowKeysAndEnter() {
    QtPrompt prompt;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        auto* list = box->findChild<QListWidget*>("pickList");
        // A click on row 1 selects it, and Return then accepts, so Pick returns index 1.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(prompt.Pick(kQuestion, "Format Check", kLongChoices), std::optional<std::size_t>(1));
    int selected = -1;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        auto* list = box->findChild<QListWidget*>("pickList");
        list->setFocus();
        // Down then Up leaves one row selected wherever the keys land. The test reads that row
        // rather than assuming one, and Return on the list itself must accept it.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->selectedItems().size(), 1);
        selected = list->row(list->selectedItems().front());
        QTest::keyClick(list, Qt::Key_Return);
    });
    const auto picked = prompt.Pick(kQuestion, "Format Check", kLongChoices);
    QVERIFY(picked.has_value());
    QCOMPARE(static_cast<int>(*picked), selected);
}

void FormatCheckTest::DefaultAnswersWriteNothingAndRememberNothing_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("drop") << "drop";
    QTest::newRow("Space") << "Space";
    QTest::newRow("F2") << "F2";
    QTest::newRow("Properties") << "Properties";
}

void FormatCheckTest::DefaultAnswersWriteNothingAndRememberNothing() {
    QFETCH(QString, gesture);
    Rig rig;
    const std::vector<unsigned char> before = rig.folder.Read("SCP.IMG");
    // Triggers the host list's copy into the image for NEW.TXT, the same path a drop takes, which
    // writes the disk if let through.
    if (gesture == "drop") rig.Trigger("hostList", "NEW.TXT", "copyIntoImage");
    if (gesture == "Space") QTest::keyClick(rig.Select("imageList", "FOUR.TXT"), Qt::Key_Space);
    // F2 asks to rename; DefaultAnswers would give NEW.TXT if an input box were reached.
    if (gesture == "F2") QTest::keyClick(rig.Select("imageList", "FOUR.TXT"), Qt::Key_F2);
    if (gesture == "Properties") {
        // The dialog opened by the trigger is modal, so this timer fires inside its loop, ticks
        // read-only and accepts. With no dialog shown the lambda does nothing, and the pick check
        // below decides.
        QTimer::singleShot(0, [] {
            if (auto* dialog = ShownWindow<FilePropertiesDialog>()) {
                dialog->findChild<QCheckBox*>("propertyReadOnly")->setChecked(true);
                dialog->accept();
            }
        });
        rig.Trigger("imageList", "FOUR.TXT", "imageFileProperties");
    }
    // The gesture reached the question, and its default changed nothing.
    const auto pick = std::find_if(rig.prompt.shown.begin(), rig.prompt.shown.end(),
                                   [](const morvane::testing::Shown& s) { return s.kind == "pick"; });
    // find_if takes the first "pick" shown; its absence means the gesture never reached the format
    // question.
    QVERIFY(pick != rig.prompt.shown.end());
    QCOMPARE(pick->title, std::string("Format Check"));
    // rfind with position 0 is a starts-with test: the question must name the image first.
    QVERIFY(pick->text.rfind("'SCP.IMG': ", 0) == 0);
    QVERIFY(!ShownWindow<FileViewer>());
    // The image must match, byte for byte, the copy read before the gesture.
    QVERIFY(rig.folder.Read("SCP.IMG") == before);
    QCOMPARE(rig.state.disk.formatName, std::string("attwp"));
    // Cancel named no format, so formatNamed stays false and no format memory file is made.
    QVERIFY(!rig.state.disk.formatNamed);
    QVERIFY(!std::filesystem::exists(FormatMemoryPath(rig.env)));
}

MORVANE_QT_TEST(FormatCheckTest)
#include "format_check_test.moc"
