#pragma once
// The window's progress for a long operation: a progress dialog with a Cancel button that appears
// once the operation has run for half a second.
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>
#include <memory>

#include "core/platform/progress.h"

namespace morvane {

class QtProgress : public Progress {
public:
    static constexpr int kShowAfterMilliseconds = 500;

    // title: the dialog's window title, the name of what the user asked for ("Create", "Save Skewed").
    QtProgress(QWidget* parent, const QString& title, int showAfterMilliseconds = kShowAfterMilliseconds);
    ~QtProgress() override;
    QtProgress(const QtProgress&) = delete;
    QtProgress& operator=(const QtProgress&) = delete;

    void Working(const std::string& what) override;
    // The time counts from the first step. The dialog is made and shown at the first step that comes
    // at least showAfterMilliseconds later with work still to do, never in between: the dialog's own
    // timer would put it up over a question asked meanwhile and block the answer. Once shown, each step
    // runs the events, so Cancel is seen; false once it has been pressed.
    bool Advance(std::int64_t done, std::int64_t total) override;

    // The dialog once shown, else none (for tests).
    QProgressDialog* Dialog() const { return dialog_.get(); }

private:
    QWidget* parent_;
    QString title_;
    QString working_;
    int showAfter_;
    QElapsedTimer clock_;
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace morvane
