#pragma once
#include <QWidget>

#include "core/layout/main_layout.h"
#include "ui/window/window_state.h"

class QPlainTextEdit;

namespace morvane {

// The modeless "Map" window: the program's version, where it looks, who runs it and the open disk's
// block map with its totals. The text is rebuilt each time the window becomes active; meanwhile it
// does not follow the main window.
class DiskMapWindow : public QWidget {
    Q_OBJECT
public:
    explicit DiskMapWindow(AppState& state, QWidget* parent = nullptr);
    // Discards the text and builds it again from the state of this moment.
    void RebuildText();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AppState& state_;
    QPlainTextEdit* mapText_ = nullptr;
    TwipRect textBox_;  // the text box's last valid rectangle, in twips
};

}  // namespace morvane
