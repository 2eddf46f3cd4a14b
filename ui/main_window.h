#pragma once
#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/containers/container_kind.h"
#include "core/disk/directory_hint.h"
#include "core/layout/main_layout.h"
#include "core/opening/chosen_format.h"
#include "core/result.h"
#include "ui/window/window_state.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace morvane {

class DirectoryHintBar;
class DiskCheckWindow;
class DiskMapWindow;
enum class ImageRowGesture;
class DragList;
class DragLists;
class DriveList;
class FolderList;

// The main window: the host browser on the left, the open image on the right. Each control's
// objectName is its member's name (driveList, folderList, hostList, imageList, wasteBin, ...).
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The layout rules work on the outer size. Qt reports the client size, and the frame differs
    // with the window manager (or is absent), so the client size plus a fixed classic frame (4 px
    // borders, a 22 px title bar) stands for it: the margins are the designed ones everywhere.
    static constexpr int kFrameWidthTwips = 8 * kTwipsPerPixel;
    static constexpr int kFrameHeightTwips = 30 * kTwipsPerPixel;

    explicit MainWindow(AppState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Rebuilds the host list from hostFolder and shows it; a host failure is shown, the previous
    // list stays. quietRepeat: the same failure as last time is not shown again (a refresh on
    // activation would otherwise follow the closing of its own message box for ever).
    void RefreshHostList(bool quietRepeat = false);
    // Shows what the core holds: captionLine, imageList, statusLine and the host list.
    void Render();
    // Shown and filled: the first layout pass is through and the window has been painted.
    bool Ready() const { return ready_; }

signals:
    // What the window shows, or where, may have changed; also once when it becomes ready. For an
    // observer such as the end-to-end log: the window itself does nothing more on it.
    void ShownChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    // Keys, context menus, tab order and accessible names: other ways to the same operations.
    void AddKeysAndNames();
    void StartUp();
    void FollowWindowSize();
    void GoToDrive(const QString& root);
    void GoToFolder(const QString& path);
    void ToggleFilter(bool checked);
    // The row's file opened as the image; as a container kind when one is named ("Open as").
    void OpenImageFromHostRow(int row, std::optional<ContainerKind> as = std::nullopt);
    // A row of ours dropped on the image list, the host list or the waste bin, once the drag is over.
    void DropOnImageList();
    void DropOnHostList();
    void DropOnWasteBin();
    void CloseImage();
    // View, Rename or Properties on an image row (ui/image_row_gestures.cpp).
    void ActOnImageRow(ImageRowGesture gesture, int row);
    // "Info / Map": shows the information window, or brings it to the front with its text rebuilt.
    void ShowDiskMapWindow();
    // "Check": the check window, or brought to the front with the disk checked again.
    void ShowDiskCheckWindow();
    // "DPB": the Disk Parameter Block window, modal.
    void ShowDiskParameterBlockWindow();
    // The "Adj" box of the Disk Parameter Block window: the viewing skew and "Save Skewed".
    void ShowSkewTools(bool shown);
    void ViewingSkewChanged(int viewingSkew);
    // The scroll bar and its box show the skew the open image is read at.
    void ShowViewingSkew();
    void SaveSkewedCopyOfImage();
    // "Save as raw image": the open container's disk as a raw image (ui/raw_image_button.cpp).
    void SaveRawImageOfDisk();
    // The button shows on the caption row while a container is open, taking the caption line's end.
    void PlaceRawImageButton();
    // The format picker beside the caption: the open image's candidates, the one in use current.
    void ShowFormatsToPick();
    void FormatPicked(int index);
    // "Use skew K" sets the viewing skew and shows the skew tools; "Use this type" opens the image again.
    void UseDirectoryHint(const DirectoryHint& hint);
    void WatchFolder(const QString& path);
    // Watches the open image's file (again after a rename over it), or nothing when none is open.
    void WatchImage();
    // Another program (or our own write) changed the image file: the directory is listed again.
    void ImageFileChanged();
    // Runs a user's operation on the core; changes seen on disk meanwhile are listed once it is over,
    // never in the middle of it (its questions run the event loop).
    void RunOperation(const std::function<Outcome()>& operation);
    void ApplyLayout();
    // The disk's label beside the status line's text.
    void PlaceDiskLabel();
    void RenderImage();
    // Returns whether the rows shown changed.
    bool RenderHostList();
    // While the window is active: a file growing or shrinking (a copy in progress) changes no folder
    // entry, so the rows are built again from time to time and shown when they differ.
    void CheckHostFiles();
    // Shows the window's new state, then a host failure's message.
    void ShowOutcome(const Outcome& outcome);

    AppState& state_;
    DragLists* drags_ = nullptr;
    DriveList* driveList = nullptr;
    QCheckBox* filterBox = nullptr;
    FolderList* folderList = nullptr;
    DragList* hostList = nullptr;
    QPushButton* newDiskButton = nullptr;
    QPushButton* dpbButton = nullptr;
    QScrollBar* skewScrollBar = nullptr;
    QLineEdit* skewValueBox = nullptr;
    QPushButton* saveSkewedButton = nullptr;
    QPushButton* mapButton = nullptr;
    QPushButton* checkButton = nullptr;  // beside mapButton
    QLabel* wasteBin = nullptr;
    QPushButton* closeButton = nullptr;
    QLabel* captionLine = nullptr;
    QComboBox* formatPicker = nullptr;
    QPushButton* rawImageButton = nullptr;  // "Save as raw image", beside the format picker
    DragList* imageList = nullptr;
    QLabel* statusLine = nullptr;
    QLabel* diskLabel = nullptr;  // the disk's label, at the status line's right end
    DirectoryHintBar* directoryHint = nullptr;

    MainControls layout_ = DesignLayout();  // the current rectangles, in twips
    bool firstLayoutDone_ = false;
    bool ready_ = false;                  // shown and filled
    bool wasInactive_ = false;            // the window has lost the activation since it started
    std::vector<HostRow> shownHostRows_;  // what hostList shows now
    std::string lastError_;               // the last host failure shown
    QFileSystemWatcher watcher_;
    std::unique_ptr<DiskMapWindow> diskMapWindow_;      // made at the first "Info / Map", then kept
    std::unique_ptr<DiskCheckWindow> diskCheckWindow_;  // made at the first "Check", then kept
    QFileSystemWatcher imageWatcher_;
    QTimer hostCheck_;
    int operationsRunning_ = 0;
    bool folderChangedMeanwhile_ = false;
    std::vector<FormatToPick> formatsToPick_;  // what formatPicker offers, in its order
    std::string formatsShownFor_;              // the image and its state they were gathered for
};

}  // namespace morvane
