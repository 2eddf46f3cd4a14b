#pragma once
// The host side of the main window: the volume list (driveList) and the folder list (folderList).
#include <QComboBox>
#include <QListWidget>
#include <QString>

namespace morvane {

// The mounted volumes that hold real file systems. Choosing one asks the folder list to go to its root.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    // Lists the volumes again.
    void Reload();
    // Shows the volume that holds the folder, without raising DriveChosen; none when it is not listed.
    void ShowVolumeOf(const QString& folder);

signals:
    void DriveChosen(const QString& root);
};

// The path from the root down to the current folder, one row per level, then the current folder's
// subfolders (hidden ones left out). Activating a row goes to that folder.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kPathRole = Qt::UserRole;

    explicit FolderList(QWidget* parent = nullptr);
    // The current folder, absolute, with "/" separators and no trailing one (except the root).
    QString Path() const { return path_; }
    // Goes to the folder and raises PathChanged, also when it is the current one (a drive choice
    // re-reads the folder even when it stays the same).
    void SetPath(const QString& path);
    // Reads the current folder's subfolders again, without raising PathChanged.
    void Reload() { Fill(); }

signals:
    void PathChanged(const QString& path);

private:
    void Fill();
    QString path_;
};

}  // namespace morvane
