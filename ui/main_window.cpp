#include "ui/main_window.h"

namespace morvane {

MainWindow::MainWindow(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setWindowTitle("Morvane");
}

}  // namespace morvane
