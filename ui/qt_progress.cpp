#include "ui/qt_progress.h"

#include <QCoreApplication>
#include <algorithm>

#include "ui/display_text.h"

namespace morvane {

namespace {

// The dialog counts in ints; bytes of a large image do not fit one, so it counts thousandths.
constexpr int kSteps = 1000;

}  // namespace

QtProgress::QtProgress(QWidget* parent, const QString& title, int showAfterMilliseconds)
    : parent_(parent), title_(title), showAfter_(showAfterMilliseconds) {}

QtProgress::~QtProgress() = default;

void QtProgress::Working(const std::string& what) {
    // Names come from the host or the image and need not be UTF-8.
    working_ = HostText(what);
    if (dialog_) dialog_->setLabelText(working_);
}

bool QtProgress::Advance(std::int64_t done, std::int64_t total) {
    if (!clock_.isValid()) clock_.start();
    const int step = total > 0 ? static_cast<int>(std::clamp<std::int64_t>(done, 0, total) * kSteps / total) : kSteps;
    if (!dialog_) {
        if (clock_.elapsed() < showAfter_ || done >= total) return true;
        dialog_ = std::make_unique<QProgressDialog>(working_, QStringLiteral("Cancel"), 0, kSteps, parent_);
        dialog_->setObjectName(QStringLiteral("progressDialog"));
        dialog_->setWindowTitle(title_);
        // Nothing else may start while the operation runs the events.
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        // The half second has passed already: the dialog shows now.
        dialog_->setMinimumDuration(0);
        dialog_->setValue(step);
        dialog_->show();
    }
    if (step != dialog_->value())
        dialog_->setValue(step);  // runs the events of a modal dialog
    else
        QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

}  // namespace morvane
