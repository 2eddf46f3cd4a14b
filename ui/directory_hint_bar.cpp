/*
 * Keeps a one-row bar of text and a button laid over the bottom edge of the image list while the
 * core finds a directory hint for the open disk. Update asks FindDirectoryHint for a fresh hint
 * and hides or shows the bar. An event filter on the list places the bar again whenever the list
 * moves or resizes. The button hands a copy of the stored hint to the used callback.
 */
#include "ui/directory_hint_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/display_text.h"

namespace morvane {

DirectoryHintBar::DirectoryHintBar(AppState& state, QWidget* imageList, QWidget* parent)
    : QFrame(parent), state_(state), imageList_(imageList) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("directoryHintText"));
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("directoryHintButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 1, 2, 1);
    row->addWidget(text_, 1);
    row->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] {
        // A copy: carrying the hint out lists the directory again, which works out a new one.
        const DirectoryHint hint = hint_;
        if (used) used(hint);
    });
    imageList_->installEventFilter(this);
    hide();
}

void DirectoryHintBar::Update() {
    hint_ = FindDirectoryHint(state_.disk, state_.catalogue);
    if (hint_.kind == DirectoryHint::Kind::None) {
        hide();
        return;
    }
    text_->setText(HostText(hint_.text));
    button_->setText(HostText(hint_.button));
    FollowImageList();
    show();
    raise();
}

bool DirectoryHintBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imageList_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) FollowImageList();
    return QFrame::eventFilter(watched, event);
}

void DirectoryHintBar::FollowImageList() {
    const QRect list = imageList_->geometry();
    const int height = sizeHint().height();
    // One pixel in from each side of the list, its bottom on the list's bottom edge, at the bar's
    // own preferred height.
    setGeometry(list.left() + 1, list.bottom() - height, list.width() - 2, height);
}

}  // namespace morvane
