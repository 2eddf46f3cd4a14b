/*
 * DriveList fills a combo box with the mounted, ready volumes whose file system is not a kernel or
 * memory one, each item carrying its root path. It emits DriveChosen when the user picks one.
 * FolderList lists the levels from the root down to its current folder, then that folder's
 * subfolders, each row carrying its absolute path. Activating a row calls SetPath, which refills
 * the list and emits PathChanged.
 */
#include "ui/host_browser.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QStyle>

namespace morvane {

namespace {

// Kernel and memory file systems: nobody keeps disk images on them.
bool IsPseudoFileSystem(const QByteArray& type) {
    static const QSet<QByteArray> pseudo = {
        "proc", "sysfs",   "devtmpfs",  "devpts",   "tmpfs",       "ramfs",      "cgroup",     "cgroup2",
        "bpf",  "debugfs", "tracefs",   "mqueue",   "pstore",      "configfs",   "securityfs", "fusectl",
        "nsfs", "autofs",  "hugetlbfs", "efivarfs", "binfmt_misc", "rpc_pipefs", "squashfs",
    };
    // Exact match on the reported type name; any other type is listed.
    return pseudo.contains(type);
}

}  // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    Reload();
    // activated comes only from a user choice, not from setCurrentIndex, so programmatic changes
    // never emit DriveChosen.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) emit DriveChosen(itemData(index).toString());
    });
}

void DriveList::Reload() {
    // The blocker stops clear and addItem from emitting index changes while the list is rebuilt.
    const QSignalBlocker blocker(this);
    clear();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || IsPseudoFileSystem(volume.fileSystemType())) continue;
        const QString root = volume.rootPath();
        const QString name = volume.name();
        // The item data is always the root; the text adds the volume name in brackets, as in
        // "/mnt/x  [x]", only when the name is non-empty and differs from the root.
        addItem(name.isEmpty() || name == root ? root : root + QStringLiteral("  [") + name + QLatin1Char(']'), root);
    }
}

void DriveList::ShowVolumeOf(const QString& folder) {
    const QSignalBlocker blocker(this);
    // findData gives -1 for a root that is not listed, which leaves no item selected.
    setCurrentIndex(findData(QStorageInfo(folder).rootPath()));
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetPath(item->data(kPathRole).toString()); });
}

void FolderList::SetPath(const QString& path) {
    // Made absolute and cleaned, so "/a/b/../c/" becomes "/a/c" before the list is filled.
    path_ = QDir::cleanPath(QDir(path).absolutePath());
    Fill();
    emit PathChanged(path_);
}

void FolderList::Fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The levels from the root down, each indented one step further.
    QStringList levels;
    // Walks upward, prepending each level: "/home/a" gives "/", "/home", "/home/a". It stops at
    // the root, or early if cdUp fails.
    for (QDir dir(path_);;) {
        levels.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    int depth = 0;
    for (const QString& level : levels) {
        // The root row shows the native form of its path; every other level shows only its last
        // name.
        const QString name = QDir(level).isRoot() ? QDir::toNativeSeparators(level) : QFileInfo(level).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, level);
        ++depth;
    }
    // The current folder, the last level added, is selected.
    setCurrentRow(count() - 1);

    const QDir current(path_);
    // Only non-hidden folders, because QDir::Hidden is not requested; sorted by name, ignoring
    // case, in locale order.
    const auto subfolders =
        current.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo& sub : subfolders) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + sub.fileName(), this);
        item->setData(kPathRole, sub.absoluteFilePath());
    }
}

}  // namespace morvane
