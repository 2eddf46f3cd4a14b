/*
 * Shows the findings of checking the open disk in a read-only, fixed-pitch, unwrapped text box,
 * rebuilding them from the shared application state each time the window is activated. RebuildText
 * shows one of three texts: a note that no file is open, the report on a layout in doubt, or the
 * checker's report followed by the image file's unreadable note.
 */
#include "ui/check_window.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/disk/disk_check.h"
#include "core/opening/layout_doubt.h"
#include "core/text/check_text.h"
#include "ui/display_text.h"
#include "ui/fonts.h"

namespace morvane {

DiskCheckWindow::DiskCheckWindow(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("diskCheckWindow"));
    setWindowTitle(QStringLiteral("Check"));
    checkText_ = new QPlainTextEdit(this);
    checkText_->setObjectName(QStringLiteral("checkText"));
    checkText_->setAccessibleName(QStringLiteral("What is wrong with the disk"));
    checkText_->setFont(FixedPitchFont(12));
    checkText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    checkText_->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(checkText_);
    resize(640, 320);
}

void DiskCheckWindow::RebuildText() {
    // Tested first, so the later steps, which read the disk and its image file, run only for an
    // open disk.
    if (!state_.disk.IsOpen()) {
        checkText_->setPlainText(QStringLiteral("No File Open"));
        return;
    }
    QStringList lines;
    // The check reads the disk as the file operations read it: a layout in doubt is named, not checked.
    const std::optional<LayoutDoubt> doubt = DoubtAboutOpenLayout(state_);
    const std::vector<std::string> report =
        doubt ? LayoutDoubtReportLines(doubt->text)
              : CheckReportLines(CheckDisk(state_.disk), state_.disk.imageFile->UnreadableNote());
    // Each report line is turned into host text and the whole box is replaced, so no findings from
    // an earlier check remain.
    for (const std::string& line : report) lines << HostText(line);
    checkText_->setPlainText(lines.join('\n'));
}

bool DiskCheckWindow::event(QEvent* event) {
    // The text is rebuilt before the base handler runs, so every activation shows the disk as it
    // is now. The event is still passed on.
    if (event->type() == QEvent::WindowActivate) RebuildText();
    return QWidget::event(event);
}

}  // namespace morvane
