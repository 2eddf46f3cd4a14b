#include "ui/main_window.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/disk/listing.h"
#include "core/host/host_list.h"
#include "core/text/strings.h"
#include "core/transfer/delete.h"
#include "core/transfer/drag.h"
#include "ui/display_text.h"
#include "ui/drag_lists.h"
#include "ui/e2e_log.h"
#include "ui/fonts.h"
#include "ui/host_browser.h"
#include "ui/list_roles.h"

namespace morvane {

namespace {

// How often the host list looks for files that grew or shrank while the window is active.
constexpr int kHostCheckMilliseconds = 1000;

int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel))); }

// Edges are rounded, not sizes, so controls that touch in twips touch on the screen.
QRect PixelRect(const TwipRect& r) {
    const int left = TwipsToPixels(r.Left);
    const int top = TwipsToPixels(r.Top);
    return {left, top, TwipsToPixels(r.Left + r.Width) - left, TwipsToPixels(r.Top + r.Height) - top};
}

// The smallest client size (pixels) whose outer size in twips is at least the minimum.
int MinClientPixels(int minOuterTwips, int frameTwips) {
    return (minOuterTwips - frameTwips + kTwipsPerPixel - 1) / kTwipsPerPixel;
}

bool SameRows(const std::vector<HostRow>& a, const std::vector<HostRow>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const HostRow& x, const HostRow& y) { return x.text == y.text && x.fileName == y.fileName; });
}

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

MainWindow::MainWindow(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setWindowTitle(QStringLiteral("Morvane"));
    e2eLogPath_ = E2eLogPath();
    BuildControls();
    setMinimumSize(MinClientPixels(kMinOuterWidth, kFrameWidthTwips),
                   MinClientPixels(kMinOuterHeight, kFrameHeightTwips));
    resize(TwipsToPixels(kDesignClientWidth), TwipsToPixels(kDesignClientHeight));
    ApplyLayout();
    Form_Load();
}

void MainWindow::BuildControls() {
    Drive1 = Named(new DriveList(this), "Drive1");
    ChkValidate = Named(new QCheckBox(QStringLiteral("Filter"), this), "ChkValidate");
    Dir1 = Named(new FolderList(this), "Dir1");
    drags_ = new DragLists(state_, this);
    LstFiles = Named(new DragList(*drags_, true, this), "LstFiles");
    LstFiles->setFont(FixedPitchFont(9.75));
    CmdNew = Named(new QPushButton(QStringLiteral("New Disk"), this), "CmdNew");
    CmdDPB = Named(new QPushButton(QStringLiteral("DPB"), this), "CmdDPB");
    HSkew = Named(new QScrollBar(Qt::Horizontal, this), "HSkew");
    HSkew->setRange(0, 255);
    HSkew->setValue(0);
    // Created after the scroll bar, so it lies over its track and only the two arrows show.
    TSkew = Named(new QLineEdit(QStringLiteral("0"), this), "TSkew");
    CmdSkew = Named(new QPushButton(QStringLiteral("Save Skewed"), this), "CmdSkew");
    for (QWidget* skew : std::initializer_list<QWidget*>{HSkew, TSkew, CmdSkew}) skew->hide();
    CmdMap = Named(new QPushButton(QStringLiteral("Info / Map"), this), "CmdMap");
    Image1 = Named(new QLabel(this), "Image1");
    Image1->setPixmap(QPixmap(QStringLiteral(":/wastebin.png")));
    CmdClose = Named(new QPushButton(QStringLiteral("X"), this), "CmdClose");
    CmdClose->setToolTip(QStringLiteral("Close Disk"));
    L1 = Named(new QLabel(this), "L1");
    LB = Named(new DragList(*drags_, false, this), "LB");
    LB->setFont(FixedPitchFont(12));
    LStatus = Named(new QLabel(this), "LStatus");
    LStatus->setFont(FixedPitchFont(9.75, true));

    connect(Drive1, &DriveList::DriveChosen, this, &MainWindow::Drive1_Change);
    connect(Dir1, &FolderList::PathChanged, this, &MainWindow::Dir1_Change);
    connect(ChkValidate, &QCheckBox::toggled, this, &MainWindow::ChkValidate_Click);
    connect(LstFiles, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { LstFiles_DblClick(LstFiles->row(item)); });
    connect(CmdClose, &QPushButton::clicked, this, &MainWindow::CmdClose_Click);
    drags_->AddTarget(LB->viewport(), DropTarget::LB);
    drags_->AddTarget(LstFiles->viewport(), DropTarget::LstFiles);
    drags_->AddTarget(Image1, DropTarget::Image1);
    drags_->dropped = [this](DropTarget target) {
        switch (target) {
            case DropTarget::LB:
                return LB_DragDrop();
            case DropTarget::LstFiles:
                return LstFiles_DragDrop();
            case DropTarget::Image1:
                return Image1_DragDrop();
            case DropTarget::None:
                return;
        }
    };
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        Dir1->Reload();
        RefreshHostList(true);
    });
    connect(&imageWatcher_, &QFileSystemWatcher::fileChanged, this, &MainWindow::ImageFileChanged);
    hostCheck_.setInterval(kHostCheckMilliseconds);
    connect(&hostCheck_, &QTimer::timeout, this, &MainWindow::CheckHostFiles);
}

void MainWindow::Form_Load() {
    state_.drag = DragState{};
    state_.disk.DiskSkew = 0;
    state_.view.L1 = "No File Open";
    state_.view.LStatus = "No File Open";
    state_.view.ChkValidate = ChkValidate->isChecked();
    // Nothing is listed until the first layout pass is through.
    state_.LayoutBusy = true;
    Dir1->SetPath(QDir::currentPath());
    Render();
}

void MainWindow::Drive1_Change(const QString& root) { Dir1->SetPath(root); }

void MainWindow::Dir1_Change(const QString& path) {
    state_.disk.HostFolder = AddBackslash(HostPath(QDir::toNativeSeparators(path)));
    Drive1->ShowVolumeOf(path);
    WatchFolder(path);
    RefreshHostList();
}

void MainWindow::ChkValidate_Click(bool checked) {
    state_.view.ChkValidate = checked;
    RefreshHostList();
}

void MainWindow::LstFiles_DblClick(int row) {
    RunOperation([&] {
        morvane::LstFiles_DblClick(state_, row);
        return Outcome::Success();
    });
}

void MainWindow::LB_DragDrop() {
    RunOperation([&] { return morvane::LB_DragDrop(state_); });
}

void MainWindow::LstFiles_DragDrop() {
    RunOperation([&] { return morvane::LstFiles_DragDrop(state_, LB->SelectedRow()); });
}

void MainWindow::Image1_DragDrop() {
    RunOperation([&] { return morvane::Image1_DragDrop(state_); });
}

void MainWindow::CmdClose_Click() {
    RunOperation([&] {
        morvane::CmdClose_Click(state_);
        return Outcome::Success();
    });
}

void MainWindow::RunOperation(const std::function<Outcome()>& operation) {
    ++operationsRunning_;
    const Outcome outcome = operation();
    --operationsRunning_;
    if (std::exchange(imageChangedMeanwhile_, false) && state_.disk.IsOpen()) RefreshCPMFiles(state_);
    if (std::exchange(folderChangedMeanwhile_, false)) (void)FilesRefresh(state_);
    ShowOutcome(outcome);
}

void MainWindow::ImageFileChanged() {
    if (operationsRunning_ > 0) {
        imageChangedMeanwhile_ = true;
        return;
    }
    RefreshCPMFiles(state_);
    RenderImage();
    WatchImage();
    UpdateE2eLog();
}

void MainWindow::WatchImage() {
    const QStringList watched = imageWatcher_.files();
    const QStringList wanted = state_.disk.IsOpen() ? QStringList{QtPath(state_.disk.DiskFileName)} : QStringList{};
    if (watched == wanted) return;
    if (!watched.isEmpty()) imageWatcher_.removePaths(watched);
    if (!wanted.isEmpty()) imageWatcher_.addPaths(wanted);
}

void MainWindow::ShowOutcome(const Outcome& outcome) {
    Render();
    if (outcome.kind == Outcome::Failed) state_.prompt.Message(outcome.error, "Error");
}

void MainWindow::WatchFolder(const QString& path) {
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    watcher_.addPath(path);
}

void MainWindow::RefreshHostList(bool quietRepeat) {
    if (operationsRunning_ > 0) {
        folderChangedMeanwhile_ = true;
        return;
    }
    const Status status = FilesRefresh(state_);
    if (!status.ok()) {
        const bool repeat = status.error() == lastError_;
        lastError_ = status.error();
        if (!(quietRepeat && repeat)) state_.prompt.Message(status.error(), "Error");
    } else {
        lastError_.clear();
    }
    RenderHostList();
    UpdateE2eLog();
}

void MainWindow::Render() {
    RenderImage();
    WatchImage();
    RenderHostList();
    UpdateE2eLog();
}

void MainWindow::RenderImage() {
    L1->setText(HostText(state_.view.L1));
    LStatus->setText(HostText(state_.view.LStatus));
    LB->clear();
    for (const ImageRow& row : state_.view.LB) {
        auto* item = new QListWidgetItem(ImageRowText(state_.disk, row), LB);
        item->setData(kRawTextRole, QByteArray::fromStdString(row.text));
        item->setData(kItemDataRole, row.itemData);
    }
}

bool MainWindow::RenderHostList() {
    const std::vector<HostRow>& rows = state_.view.LstFiles;
    // A refresh that finds the folder unchanged leaves the list alone, selection and scrolling too.
    if (SameRows(rows, shownHostRows_) && LstFiles->count() == static_cast<int>(rows.size())) return false;
    const QVariant selected = LstFiles->currentItem() ? LstFiles->currentItem()->data(kFileNameRole) : QVariant();
    const int scroll = LstFiles->verticalScrollBar()->value();
    LstFiles->clear();
    for (const HostRow& row : rows) {
        auto* item = new QListWidgetItem(HostRowText(row), LstFiles);
        item->setData(kRawTextRole, QByteArray::fromStdString(row.text));
        item->setData(kFileNameRole, QByteArray::fromStdString(row.fileName));
        if (selected.isValid() && item->data(kFileNameRole) == selected) LstFiles->setCurrentItem(item);
    }
    LstFiles->verticalScrollBar()->setValue(scroll);
    shownHostRows_ = rows;
    return true;
}

void MainWindow::CheckHostFiles() {
    if (operationsRunning_ > 0 || state_.LayoutBusy) return;
    // A failure is shown by the refreshes the user causes, not every tick.
    if (FilesRefresh(state_).ok() && RenderHostList()) UpdateE2eLog();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isMinimized()) return;
    Form_Resize();
}

void MainWindow::Form_Resize() {
    state_.LayoutBusy = true;
    const LayoutResult result =
        LayoutPass(width() * kTwipsPerPixel + kFrameWidthTwips, height() * kTwipsPerPixel + kFrameHeightTwips, layout_);
    layout_ = result.controls;
    ApplyLayout();
    const QSize least(MinClientPixels(result.Width, kFrameWidthTwips),
                      MinClientPixels(result.Height, kFrameHeightTwips));
    if (width() < least.width() || height() < least.height()) resize(size().expandedTo(least));
    state_.LayoutBusy = false;
    if (!firstLayoutDone_) {
        // The first pass is through: the host list may now be filled.
        firstLayoutDone_ = true;
        Dir1_Change(Dir1->Path());
    }
    UpdateE2eLog();
}

void MainWindow::ApplyLayout() {
    const std::pair<TwipRect MainControls::*, QWidget*> placements[] = {
        {&MainControls::Drive1, Drive1},   {&MainControls::ChkValidate, ChkValidate},
        {&MainControls::Dir1, Dir1},       {&MainControls::LstFiles, LstFiles},
        {&MainControls::CmdNew, CmdNew},   {&MainControls::CmdDPB, CmdDPB},
        {&MainControls::HSkew, HSkew},     {&MainControls::TSkew, TSkew},
        {&MainControls::CmdSkew, CmdSkew}, {&MainControls::CmdMap, CmdMap},
        {&MainControls::Image1, Image1},   {&MainControls::CmdClose, CmdClose},
        {&MainControls::L1, L1},           {&MainControls::LB, LB},
        {&MainControls::LStatus, LStatus},
    };
    for (const auto& [rect, widget] : placements) widget->setGeometry(PixelRect(layout_.*rect));
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    UpdateE2eLog();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Restoring brings no resize event when the size stays, yet passes skipped while minimised
    // (the first one included, which lets the host list fill) are due now.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) Form_Resize();
    // Coming back to the window re-reads the folder: files may have come and gone meanwhile.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            RefreshHostList(true);
            hostCheck_.start();
        } else {
            hostCheck_.stop();
        }
    }
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!ready_ && firstLayoutDone_) {
        ready_ = true;
        UpdateE2eLog();
    }
}

void MainWindow::UpdateE2eLog() {
    if (e2eLogPath_.isEmpty() || !isVisible()) return;
    // The lists place their rows lazily; the row positions are needed now.
    LstFiles->doItemsLayout();
    LB->doItemsLayout();
    WriteE2eLog(e2eLogPath_, *this, ready_);
}

}  // namespace morvane
