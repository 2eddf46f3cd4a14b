#pragma once
#include <QDialog>
#include <array>
#include <functional>

#include "core/tools/disk_parameter_block.h"
#include "ui/window/window_state.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace morvane {

// The modal "Disk Parameter Block" window: the open disk's parameters one per row, each in decimal or
// hexadecimal by its box; the user number and attributes given to imported files; and "Adj", which
// shows the main window's skew tools. Built afresh at each opening from the shared state.
class DiskParameterBlockWindow : public QDialog {
    Q_OBJECT
public:
    // showSkewTools shows (true) or hides the main window's skew tools.
    DiskParameterBlockWindow(AppState& state, std::function<void(bool)> showSkewTools, QWidget* parent = nullptr);

private:
    void BuildControls();
    // Fills the window from the shared state; each box set here runs its handler, as a click would.
    void LoadFromState();
    void HexBoxChanged(int row);
    void ImportSettingChanged();
    void SkewToolsBoxChanged();
    void ShowRowValue(int row);

    AppState& state_;
    std::function<void(bool)> showSkewTools_;
    std::array<QLabel*, kDpbRowCount> rowNames_{};
    std::array<QLabel*, kDpbRowCount> rowValues_{};
    std::array<QCheckBox*, kDpbHexBoxCount> hexBoxes_{};
    QCheckBox* skewToolsBox_ = nullptr;
    QLineEdit* importUser_ = nullptr;
    QCheckBox* importReadOnly_ = nullptr;
    QCheckBox* importArchive_ = nullptr;
    QCheckBox* importSystem_ = nullptr;
    QCheckBox* textModeBox_ = nullptr;  // files copied in and out as text
};

}  // namespace morvane
