/*
 * Shows one file's bytes in a separate window that deletes itself when closed. It starts in hex
 * unless ReadsAsText accepts the bytes. The toggle button re-renders the same bytes through
 * TextLines or HexLines.
 */
#include "ui/file_viewer.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/text/cp437.h"
#include "core/tools/file_view.h"

namespace morvane {

namespace {

// Each line is converted from code page 437 and ended with a newline, and the whole buffer is
// decoded from UTF-8 once.
QString Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += Cp437ToUtf8(line);
        text += '\n';
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

FileViewer::FileViewer(const std::string& fileName, Bytes bytes, QWidget* parent)
    : QWidget(parent, Qt::Window), bytes_(std::move(bytes)) {
    setObjectName(QStringLiteral("fileViewer"));
    // Deleted when closed, so the creator does not need to keep or free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(Cp437ToUtf8(fileName).c_str()));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("viewerText"));
    text_->setReadOnly(true);
    // No wrapping, so hex columns stay lined up however narrow the window is.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    toggle_ = new QPushButton(this);
    toggle_->setObjectName(QStringLiteral("viewerToggle"));
    connect(toggle_, &QPushButton::clicked, this, [this] { ShowHex(!hex_); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(toggle_, 0, Qt::AlignRight);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(720, 480);
    // Run last, because ShowHex needs text_ and toggle_ to exist; it also sets the button's first
    // label.
    ShowHex(!ReadsAsText(bytes_));
}

void FileViewer::ShowHex(bool hex) {
    hex_ = hex;
    text_->setPlainText(Lines(hex ? HexLines(bytes_) : TextLines(bytes_)));
    // The button names the view it switches to, not the one on show.
    toggle_->setText(hex ? tr("Text") : tr("Hex"));
}

}  // namespace morvane
