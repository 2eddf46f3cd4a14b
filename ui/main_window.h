#pragma once
#include <QMainWindow>

#include "core/state.h"

namespace morvane {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(AppState& state, QWidget* parent = nullptr);

private:
    AppState& state_;
};

}  // namespace morvane
