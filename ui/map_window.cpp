/*
 * Shows a read-only, unwrapped, fixed-pitch text of disk information taken from the shared
 * AppState, and rebuilds that text each time the window is activated. The text box is placed in
 * twips. At construction it takes its design rectangle. On each resize MapTextBox works it out
 * again from the window's outer size, given the previous rectangle kept in textBox_.
 */
#include "ui/map_window.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>

#include "core/layout/map_layout.h"
#include "core/tools/disk_information.h"
#include "ui/display_text.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/twips.h"

namespace morvane {

DiskMapWindow::DiskMapWindow(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("diskMapWindow"));
    setWindowTitle(QStringLiteral("Map"));
    mapText_ = new QPlainTextEdit(this);
    mapText_->setObjectName(QStringLiteral("mapText"));
    mapText_->setAccessibleName(QStringLiteral("Disk information and block map"));
    mapText_->setFont(FixedPitchFont(12));  // the map's columns and the figures line up
    mapText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    mapText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mapText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mapText_->setReadOnly(true);
    // textBox_ starts as the design rectangle, so the first resize already has a previous
    // rectangle to hand to MapTextBox.
    textBox_ = kMapTextDesign;
    mapText_->setGeometry(TwipsToPixelRect(textBox_));
    resize(TwipsToPixels(kMapClientWidth), TwipsToPixels(kMapClientHeight));
}

void DiskMapWindow::RebuildText() {
    QString text = HostText(DiskInformationText(GatherDiskInformation(state_, state_.view.listing), state_.thousandsSeparator));
    // Line ends arrive as CRLF and are turned into single newlines before the editor gets the
    // text.
    mapText_->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

bool DiskMapWindow::event(QEvent* event) {
    // The text is only refreshed on activation; the event still goes on to QWidget so activation
    // is handled as usual.
    if (event->type() == QEvent::WindowActivate) RebuildText();
    return QWidget::event(event);
}

void DiskMapWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rule works on the outer size; the main window's fixed frame stands for it here too.
    textBox_ = MapTextBox(width() * kTwipsPerPixel + MainWindow::kFrameWidthTwips,
                          height() * kTwipsPerPixel + MainWindow::kFrameHeightTwips, textBox_);
    // textBox_ was just recomputed from the client size in twips; with 15 twips a pixel, a
    // 400-pixel-wide window counts as 6000 twips plus the frame width.
    mapText_->setGeometry(TwipsToPixelRect(textBox_));
}

}  // namespace morvane
