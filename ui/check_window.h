#pragma once
#include <QWidget>

#include "ui/window/window_state.h"

class QPlainTextEdit;

namespace morvane {

// The modeless "Check" window: what is wrong with the open disk's directory, a line per finding. The
// disk is checked again each time the window becomes active.
class DiskCheckWindow : public QWidget {
    Q_OBJECT
public:
    explicit DiskCheckWindow(AppState& state, QWidget* parent = nullptr);
    // Checks the open disk as the image holds it now and shows the findings.
    void RebuildText();

protected:
    bool event(QEvent* event) override;

private:
    AppState& state_;
    QPlainTextEdit* checkText_ = nullptr;
};

}  // namespace morvane
