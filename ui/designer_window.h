#pragma once
// The new-disk designer window, "New Disk File": six inputs, the derivation of the image size, the
// type code, the saved types of the catalogue and the creation of a blank image. The designer in
// core/designer does the work; this window shows its view and passes the user's changes in.
#include <QComboBox>
#include <QWidget>
#include <functional>

#include "core/designer/designer.h"
#include "ui/window/window_state.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace morvane {

// The saved-type list: opening it reads the catalogue again first.
class SavedTypeList : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void Opening();
};

class DesignerWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own (parent: the main window, which it stays beside and does not block). Its
    // questions and messages stand over it, so it stays in front of the main window after them.
    explicit DesignerWindow(AppState& state, QWidget* parent = nullptr);

    // Shows the window: loaded afresh when it was closed, only brought to the front when it is open.
    void Open();
    // Run after an image was created, so the main window lists it.
    std::function<void()> hostFilesChanged;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void Load();
    // Wholly on the screen that holds the main window, beside it where there is room.
    void PlaceBesideMainWindow();
    void Render();
    void InputChanged();
    void FileSizeTyped(const QString& text);
    void SavedTypeListOpening();
    void SavedTypeChosen(int position);
    void SaveType();
    void CreateImage();
    // Marks the file name box: the status and colour given when the named file exists, else none.
    void ShowFileNameStatus(const QString& status, const QColor& colour);

    AppState& state_;
    Designer designer_;

    SavedTypeList* savedTypeList_ = nullptr;
    QLabel* savedTypeSize_ = nullptr;
    QLabel* sizeDiffersWarning_ = nullptr;
    QComboBox* sectorsPerTrackList_ = nullptr;
    QComboBox* blockSizeList_ = nullptr;
    QLineEdit* blocksBox_ = nullptr;
    QComboBox* directoryBlocksList_ = nullptr;
    QLineEdit* checkSizeBox_ = nullptr;
    QComboBox* reservedTracksList_ = nullptr;
    QLabel* typeCode_ = nullptr;
    QLabel* dataBytesLine_ = nullptr;
    QLabel* dataBytes_ = nullptr;
    QLabel* tracksNeeded_ = nullptr;
    QLabel* tracksRoundedUp_ = nullptr;
    QLabel* reservedTracks_ = nullptr;
    QLabel* totalTracks_ = nullptr;
    QLabel* trueSizeLine_ = nullptr;
    QLabel* trueSize_ = nullptr;
    QLabel* logicalSectors_ = nullptr;
    QLabel* tooBigWarning_ = nullptr;
    QLineEdit* fileSizeBox_ = nullptr;
    QLabel* sizeTypeDescription_ = nullptr;
    QLineEdit* fileNameBox_ = nullptr;
    QLabel* fileNameStatus_ = nullptr;
    QPushButton* createButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QPushButton* saveTypeButton_ = nullptr;
};

}  // namespace morvane
