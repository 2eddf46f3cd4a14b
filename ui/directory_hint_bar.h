#pragma once
#include <QFrame>
#include <functional>

#include "core/disk/directory_hint.h"
#include "ui/window/window_state.h"

class QLabel;
class QPushButton;

namespace morvane {

// A slim bar laid over the bottom edge of the image list: "Directory reads better at skew K" with
// "Use skew K", or a better type with "Use this type". It covers the list's last lines only while a
// hint stands, and moves no control: it follows the list's place by itself.
class DirectoryHintBar : public QFrame {
    Q_OBJECT
public:
    DirectoryHintBar(AppState& state, QWidget* imageList, QWidget* parent);
    // Works the hint out again from the open image; shown only when there is one.
    void Update();
    const DirectoryHint& Hint() const { return hint_; }
    // The button was pressed; the window carries the hint out.
    std::function<void(const DirectoryHint&)> used;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowImageList();

    AppState& state_;
    QWidget* imageList_;
    QLabel* text_ = nullptr;
    QPushButton* button_ = nullptr;
    DirectoryHint hint_;
};

}  // namespace morvane
