// The desktop's trash, reached through Qt, in a trash folder of the test's own.
#include "ui/desktop_host_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/qt_test_program.h"
#include "ui/display_text.h"

using namespace morvane;

class DesktopHostFilesTest : public QObject {
    Q_OBJECT
private slots:
    void AFileMovedToTheTrashCanBeFoundThere();
};

void DesktopHostFilesTest::AFileMovedToTheTrashCanBeFoundThere() {
    QTemporaryDir data, folder;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());  // the freedesktop trash goes here
    const QString path = folder.filePath("OLD.DSK");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("image");
    file.close();

    DesktopHostFiles files;
    QVERIFY(files.HasTrash());
    QVERIFY(files.MoveToTrash(HostPath(path)));
    QVERIFY(!QFile::exists(path));
    QFile trashed(data.filePath("Trash/files/OLD.DSK"));
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    QCOMPARE(trashed.readAll(), QByteArray("image"));
    QVERIFY(!files.MoveToTrash(HostPath(path)));  // nothing there any more
}

MORVANE_QT_TEST(DesktopHostFilesTest)
#include "desktop_host_files_test.moc"
