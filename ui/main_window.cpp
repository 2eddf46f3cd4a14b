#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/disk/listing.h"
#include "core/disk/listing_rows.h"
#include "core/host/host_list.h"
#include "core/opening/layout_doubt.h"
#include "core/opening/near_length.h"
#include "core/text/damage_text.h"
#include "core/text/stamp_text.h"
#include "core/text/strings.h"
#include "core/tools/raw_image_copy.h"
#include "core/tools/skewed_copy.h"
#include "core/tools/viewing_skew.h"
#include "core/transfer/delete.h"
#include "ui/check_window.h"
#include "ui/designer_window.h"
#include "ui/directory_hint_bar.h"
#include "ui/display_text.h"
#include "ui/dpb_window.h"
#include "ui/drag_lists.h"
#include "ui/fonts.h"
#include "ui/host_browser.h"
#include "ui/list_actions.h"
#include "ui/list_roles.h"
#include "ui/map_window.h"
#include "ui/qt_progress.h"
#include "ui/window/drag.h"
#include "ui/window/host_rows.h"
#include "ui/window/image_rows.h"
#include "ui/window/waste_bin.h"

namespace morvane {

namespace {

// How often the host list looks for files that grew or shrank while the window is active.
constexpr int kHostCheckMilliseconds = 1000;
constexpr int kCheckButtonWidth = 900;  // twips
constexpr int kCheckButtonLeast = 600;  // twips: room for its caption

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

// Several files dropped together: the window shows what each file changed before the next one begins.
class ShowingEachFile : public Progress {
public:
    ShowingEachFile(Progress& shown, std::function<void()> showFiles)
        : shown_(shown), showFiles_(std::move(showFiles)) {}
    void Working(const std::string& what) override { shown_.Working(what); }
    bool Advance(std::int64_t done, std::int64_t total) override {
        if (done > 0) showFiles_();
        return shown_.Advance(done, total);
    }

private:
    Progress& shown_;
    std::function<void()> showFiles_;
};

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

MainWindow::MainWindow(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setWindowTitle(QStringLiteral("Morvane"));
    BuildControls();
    setMinimumSize(MinClientPixels(kMinOuterWidth, kFrameWidthTwips),
                   MinClientPixels(kMinOuterHeight, kFrameHeightTwips));
    resize(TwipsToPixels(kDesignClientWidth), TwipsToPixels(kDesignClientHeight));
    ApplyLayout();
    StartUp();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    driveList = Named(new DriveList(this), "driveList");
    filterBox = Named(new QCheckBox(QStringLiteral("Filter"), this), "filterBox");
    folderList = Named(new FolderList(this), "folderList");
    drags_ = new DragLists(state_, this);
    hostList = Named(new DragList(*drags_, true, this), "hostList");
    hostList->setFont(FixedPitchFont(9.75));
    newDiskButton = Named(new QPushButton(QStringLiteral("New Disk"), this), "newDiskButton");
    dpbButton = Named(new QPushButton(QStringLiteral("DPB"), this), "dpbButton");
    skewScrollBar = Named(new QScrollBar(Qt::Horizontal, this), "skewScrollBar");
    skewScrollBar->setRange(0, 255);
    skewScrollBar->setValue(0);
    // Created after the scroll bar, so it lies over its track and only the two arrows show.
    skewValueBox = Named(new QLineEdit(QStringLiteral("0"), this), "skewValueBox");
    skewValueBox->setReadOnly(true);  // it only shows the scroll bar's value
    saveSkewedButton = Named(new QPushButton(QStringLiteral("Save Skewed"), this), "saveSkewedButton");
    for (QWidget* skew : std::initializer_list<QWidget*>{skewScrollBar, skewValueBox, saveSkewedButton}) skew->hide();
    mapButton = Named(new QPushButton(QStringLiteral("Info / Map"), this), "mapButton");
    checkButton = Named(new QPushButton(QStringLiteral("Check"), this), "checkButton");
    wasteBin = Named(new QLabel(this), "wasteBin");
    wasteBin->setPixmap(QPixmap(QStringLiteral(":/wastebin.png")));
    closeButton = Named(new QPushButton(QStringLiteral("X"), this), "closeButton");
    closeButton->setToolTip(QStringLiteral("Close Disk"));
    captionLine = Named(new QLabel(this), "captionLine");
    formatPicker = Named(new QComboBox(this), "formatPicker");
    formatPicker->setToolTip(QStringLiteral("The disk's format"));
    formatPicker->setEnabled(false);
    rawImageButton = Named(new QPushButton(QStringLiteral("Save as raw image"), this), "rawImageButton");
    rawImageButton->hide();
    imageList = Named(new DragList(*drags_, false, this), "imageList");
    imageList->setFont(FixedPitchFont(12));
    statusLine = Named(new QLabel(this), "statusLine");
    statusLine->setFont(FixedPitchFont(9.75, true));
    diskLabel = Named(new QLabel(this), "diskLabel");
    diskLabel->setFont(FixedPitchFont(9.75, true));
    directoryHint = Named(new DirectoryHintBar(state_, imageList, this), "directoryHint");
    directoryHint->used = [this](const DirectoryHint& hint) { UseDirectoryHint(hint); };

    connect(driveList, &DriveList::DriveChosen, this, &MainWindow::GoToDrive);
    connect(folderList, &FolderList::PathChanged, this, &MainWindow::GoToFolder);
    connect(filterBox, &QCheckBox::toggled, this, &MainWindow::ToggleFilter);
    connect(hostList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenImageFromHostRow(hostList->row(item)); });
    connect(closeButton, &QPushButton::clicked, this, &MainWindow::CloseImage);
    // One designer window, made on first use; it lists each image it creates here.
    connect(newDiskButton, &QPushButton::clicked, this, [this] {
        auto* designer = findChild<DesignerWindow*>();
        if (!designer) {
            designer = new DesignerWindow(state_, this);
            designer->hostFilesChanged = [this] { RefreshHostList(); };
        }
        designer->Open();
    });
    connect(mapButton, &QPushButton::clicked, this, &MainWindow::ShowDiskMapWindow);
    connect(checkButton, &QPushButton::clicked, this, &MainWindow::ShowDiskCheckWindow);
    connect(dpbButton, &QPushButton::clicked, this, &MainWindow::ShowDiskParameterBlockWindow);
    connect(skewScrollBar, &QScrollBar::valueChanged, this, &MainWindow::ViewingSkewChanged);
    connect(saveSkewedButton, &QPushButton::clicked, this, &MainWindow::SaveSkewedCopyOfImage);
    connect(formatPicker, &QComboBox::activated, this, &MainWindow::FormatPicked);
    connect(rawImageButton, &QPushButton::clicked, this, &MainWindow::SaveRawImageOfDisk);
    drags_->AddTarget(imageList->viewport(), DropTarget::ImageList);
    drags_->AddTarget(hostList->viewport(), DropTarget::HostList);
    drags_->AddTarget(wasteBin, DropTarget::WasteBin);
    drags_->dropped = [this](DropTarget target) {
        switch (target) {
            case DropTarget::ImageList:
                return DropOnImageList();
            case DropTarget::HostList:
                return DropOnHostList();
            case DropTarget::WasteBin:
                return DropOnWasteBin();
            case DropTarget::None:
                return;
        }
    };
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        folderList->Reload();
        RefreshHostList(true);
    });
    connect(&imageWatcher_, &QFileSystemWatcher::fileChanged, this, &MainWindow::ImageFileChanged);
    hostCheck_.setInterval(kHostCheckMilliseconds);
    connect(&hostCheck_, &QTimer::timeout, this, &MainWindow::CheckHostFiles);
    AddKeysAndNames();
}

void MainWindow::AddKeysAndNames() {
    auto* listActions =
        new ListActions(state_, *drags_, *hostList, *imageList, [this](int row) { OpenImageFromHostRow(row); });
    listActions->imageRowGesture = [this](ImageRowGesture gesture, int row) { ActOnImageRow(gesture, row); };
    listActions->openHostRowAs = [this](int row, ContainerKind kind) { OpenImageFromHostRow(row, kind); };
    // Ctrl+W: "Close Disk" from anywhere in the window.
    auto* closeImage = new QAction(this);
    closeImage->setObjectName(QStringLiteral("closeImage"));
    closeImage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    addAction(closeImage);
    connect(closeImage, &QAction::triggered, this, &MainWindow::CloseImage);
    // Left side top to bottom, then the buttons along the top, then the image.
    QWidget* const order[] = {driveList, filterBox,     folderList,     hostList,         newDiskButton,
                              dpbButton, skewScrollBar, skewValueBox,   saveSkewedButton, checkButton,
                              mapButton, closeButton,   rawImageButton, formatPicker,     imageList};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    const std::pair<QWidget*, const char*> names[] = {
        {driveList, "Drive"},
        {folderList, "Folders"},
        {hostList, "Host files"},
        {skewScrollBar, "Viewing skew"},
        {skewValueBox, "Viewing skew value"},
        {wasteBin, "Waste bin: drop a file here to delete it"},
        {closeButton, "Close Disk"},
        {captionLine, "Open image"},
        {formatPicker, "Disk format"},
        {imageList, "Image directory"},
        {statusLine, "Totals"},
        {diskLabel, "Disk label"},
    };
    for (const auto& [widget, name] : names) widget->setAccessibleName(QString::fromLatin1(name));
}

void MainWindow::StartUp() {
    state_.drag = DragState{};
    state_.disk.viewingSkew = 0;
    state_.view.captionLine = "No File Open";
    state_.view.filterTicked = filterBox->isChecked();
    // Nothing is listed until the first layout pass is through.
    state_.layoutBusy = true;
    folderList->SetPath(QDir::currentPath());
    Render();
}

void MainWindow::GoToDrive(const QString& root) { folderList->SetPath(root); }

void MainWindow::GoToFolder(const QString& path) {
    state_.hostFolder = WithTrailingSeparator(HostPath(QDir::toNativeSeparators(path)));
    driveList->ShowVolumeOf(path);
    WatchFolder(path);
    RefreshHostList();
}

void MainWindow::ToggleFilter(bool checked) {
    state_.view.filterTicked = checked;
    RefreshHostList();
}

void MainWindow::OpenImageFromHostRow(int row, std::optional<ContainerKind> as) {
    RunOperation([&] {
        morvane::OpenImageFromHostRow(state_, row, as);
        return Outcome::Success();
    });
    // A container's row tells the format it opened as from now on.
    if (RawImageCopyOffered(state_.disk)) RefreshHostList();
}

// Several files at once show their progress under the name of the menu entry that does the same.
void MainWindow::DropOnImageList() {
    RunOperation([&] {
        QtProgress progress(this, tr("Copy into Image"));
        ShowingEachFile each(progress, [this] { Render(); });
        return morvane::DropOnImageList(state_, each);
    });
}

void MainWindow::DropOnHostList() {
    RunOperation([&] {
        QtProgress progress(this, tr("Copy out to Host Folder"));
        ShowingEachFile each(progress, [this] { Render(); });
        return morvane::DropOnHostList(state_, imageList->SelectedRow(), each);
    });
}

void MainWindow::DropOnWasteBin() {
    RunOperation([&] {
        QtProgress progress(this, tr("Delete"));
        ShowingEachFile each(progress, [this] { Render(); });
        return morvane::DropOnWasteBin(state_, each);
    });
}

void MainWindow::CloseImage() {
    RunOperation([&] {
        morvane::CloseImage(state_);
        return Outcome::Success();
    });
}

void MainWindow::RunOperation(const std::function<Outcome()>& operation) {
    ++operationsRunning_;
    const Outcome outcome = operation();
    --operationsRunning_;
    if (std::exchange(folderChangedMeanwhile_, false)) (void)RefreshHostRows(state_);
    ShowLayoutInUse(state_);
    ShowOutcome(outcome);
}

void MainWindow::ImageFileChanged() {
    if (operationsRunning_ > 0) return;  // the operation's outcome lists and shows the image again
    RenderImage();
    WatchImage();
    emit ShownChanged();
}

void MainWindow::WatchImage() {
    const QStringList watched = imageWatcher_.files();
    const QStringList wanted = state_.disk.IsOpen() ? QStringList{QtPath(state_.disk.imagePath)} : QStringList{};
    if (watched == wanted) return;
    if (!watched.isEmpty()) imageWatcher_.removePaths(watched);
    if (!wanted.isEmpty()) imageWatcher_.addPaths(wanted);
}

void MainWindow::ShowDiskMapWindow() {
    if (!diskMapWindow_) diskMapWindow_ = std::make_unique<DiskMapWindow>(state_);
    // Rebuilt here as well: a window manager may refuse to hand it the focus.
    diskMapWindow_->RebuildText();
    diskMapWindow_->show();
    diskMapWindow_->raise();
    diskMapWindow_->activateWindow();
}

void MainWindow::ShowDiskCheckWindow() {
    if (!diskCheckWindow_) diskCheckWindow_ = std::make_unique<DiskCheckWindow>(state_);
    diskCheckWindow_->RebuildText();
    diskCheckWindow_->show();
    diskCheckWindow_->raise();
    diskCheckWindow_->activateWindow();
}

void MainWindow::ShowDiskParameterBlockWindow() {
    DiskParameterBlockWindow window(
        state_, [this](bool shown) { ShowSkewTools(shown); }, this);
    window.exec();
}

void MainWindow::ShowSkewTools(bool shown) {
    for (QWidget* tool : std::initializer_list<QWidget*>{skewScrollBar, skewValueBox, saveSkewedButton})
        tool->setVisible(shown);
}

void MainWindow::ViewingSkewChanged(int viewingSkew) {
    skewValueBox->setText(QString::number(viewingSkew));
    ApplyViewingSkew(state_, viewingSkew);
    Render();
}

void MainWindow::SaveSkewedCopyOfImage() {
    // An operation: the progress dialog runs the events, and a change to the image seen meanwhile
    // must wait until the copy is no longer reading it.
    RunOperation([&] {
        QtProgress progress(this, QStringLiteral("Save Skewed"));
        return SaveSkewedCopy(state_, progress);
    });
}

void MainWindow::ShowFormatsToPick() {
    const OpenDisk& disk = state_.disk;
    const std::optional<ChosenFormat> inUse = ChoiceOfOpenDisk(state_);
    // Gathered again only when the image, its format or its directory's totals changed: each
    // candidate reads the directory.
    const std::string shownFor = disk.IsOpen() ? disk.imagePath + '\n' + (inUse ? ChoiceText(*inUse) : "") + '\n' +
                                                     StatusLineText(state_.view.listing, state_.thousandsSeparator) + '\n' +
                                                     (disk.formatNamed ? "1" : "0")
                                               : std::string();
    if (shownFor == formatsShownFor_) return;
    formatsShownFor_ = shownFor;
    formatsToPick_ = FormatsToPick(state_);
    const QSignalBlocker quiet(formatPicker);
    formatPicker->clear();
    for (const FormatToPick& f : formatsToPick_) {
        formatPicker->addItem(HostText(ChoiceText(f.chosen) + (f.tied ? "  tied" : "")));
        if (f.inUse) formatPicker->setCurrentIndex(formatPicker->count() - 1);
    }
    formatPicker->setEnabled(formatPicker->count() > 1);
    // The box may be narrower than a format's name and source.
    formatPicker->setToolTip(formatPicker->count() > 0 ? formatPicker->currentText()
                                                       : QStringLiteral("The disk's format"));
}

void MainWindow::FormatPicked(int index) {
    if (index < 0 || index >= static_cast<int>(formatsToPick_.size())) return;
    const FormatToPick picked = formatsToPick_[static_cast<std::size_t>(index)];
    if (picked.inUse && state_.disk.formatNamed) return;
    RunOperation([&] { return PickFormat(state_, picked.chosen); });
}

void MainWindow::UseDirectoryHint(const DirectoryHint& hint) {
    switch (hint.kind) {
        case DirectoryHint::Kind::Skew:
            state_.skewToolsShown = true;
            ShowSkewTools(true);
            // The scroll bar may stand at K already while the image was opened at the opening skew.
            if (skewScrollBar->value() == hint.skew)
                ViewingSkewChanged(hint.skew);
            else
                skewScrollBar->setValue(hint.skew);
            return;
        case DirectoryHint::Kind::Type:
            RunOperation([&] {
                if (const auto reopened = ReopenImageAsType(state_, hint.type)) {
                    state_.view.opened = *reopened;
                    state_.view.captionLine = ImageCaption(*reopened);
                }
                return Outcome::Success();
            });
            return;
        case DirectoryHint::Kind::None:
            return;
    }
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
    const Status status = RefreshHostRows(state_);
    if (!status.ok()) {
        const bool repeat = status.error() == lastError_;
        lastError_ = status.error();
        if (!(quietRepeat && repeat)) state_.prompt.Message(status.error(), "Error");
    } else {
        lastError_.clear();
    }
    RenderHostList();
    emit ShownChanged();
}

void MainWindow::Render() {
    RenderImage();
    WatchImage();
    RenderHostList();
    emit ShownChanged();
}

void MainWindow::RenderImage() {
    RefreshImageRows(state_);
    const Listing& listing = state_.view.listing;
    captionLine->setText(HostText(state_.view.captionLine));
    statusLine->setText(HostText(StatusLineText(listing, state_.thousandsSeparator)));
    const OpenDisk& disk = state_.disk;
    // Only a reading the layout is sure of names the label: a misread data record can look like one.
    const std::optional<DiskLabel> label = LabelOfSureReading(state_, listing);
    diskLabel->setText(label ? HostText(DiskLabelText(*label)) : QString());
    PlaceDiskLabel();
    imageList->clear();
    for (const ImageRow& row : state_.view.imageList) {
        // Filled before it joins the list: a change to a row in the list is announced to the view.
        auto* item = new QListWidgetItem(ImageRowText(row));
        item->setData(kRawTextRole, QByteArray::fromStdString(row.text));
        item->setData(kItemDataRole, row.fileIndex);
        // The row keeps its columns; a file's date stamps and its records missing or doubtful show in
        // its tooltip.
        if (const ListedFile* file = listing.FileNumbered(row.fileIndex)) {
            std::string tip = file->stamps ? FileStampsTip(*file->stamps, FirstStampOf(label)) : std::string();
            if (const std::string faults = FileFaultsTip(file->faults); !faults.empty())
                tip += (tip.empty() ? "" : "\n") + faults;
            if (!tip.empty()) item->setToolTip(HostText(tip));
        }
        imageList->addItem(item);
    }
    imageList->SizeRowsAsTheWidest();
    rawImageButton->setVisible(RawImageCopyOffered(disk));
    PlaceRawImageButton();
    ShowFormatsToPick();
    ShowViewingSkew();
    directoryHint->Update();
}

void MainWindow::ShowViewingSkew() {
    // A disk format's skew moves its physical sectors; one ordered by a table takes no viewing skew.
    const ViewingSkewRange range = ViewingSkewRangeOf(state_.disk);
    if (skewScrollBar->maximum() != range.highest) {
        const QSignalBlocker quiet(skewScrollBar);
        skewScrollBar->setRange(0, range.highest);
    }
    skewScrollBar->setEnabled(range.applies);
    skewValueBox->setEnabled(range.applies);
    const int skew = ViewingSkewToShow(state_.disk, skewScrollBar->value());
    if (skew != skewScrollBar->value()) {
        // Shown, not applied: the image is read at this skew already.
        const QSignalBlocker quiet(skewScrollBar);
        skewScrollBar->setValue(skew);
    }
    skewValueBox->setText(QString::number(skewScrollBar->value()));
}

bool MainWindow::RenderHostList() {
    const std::vector<HostRow>& rows = state_.view.hostList;
    // A refresh that finds the folder unchanged leaves the list alone, selection and scrolling too.
    if (SameRows(rows, shownHostRows_) && hostList->count() == static_cast<int>(rows.size())) return false;
    const QVariant current = hostList->currentItem() ? hostList->currentItem()->data(kFileNameRole) : QVariant();
    QVariantList selected;
    for (const QListWidgetItem* item : hostList->selectedItems()) selected << item->data(kFileNameRole);
    const int scroll = hostList->verticalScrollBar()->value();
    hostList->clear();
    for (const HostRow& row : rows) {
        // Filled before it joins the list: a change to a row in the list is announced to the view.
        auto* item = new QListWidgetItem(HostRowText(row));
        const QByteArray fileName = QByteArray::fromStdString(row.fileName);
        item->setData(kRawTextRole, QByteArray::fromStdString(row.text));
        item->setData(kFileNameRole, fileName);
        hostList->addItem(item);
        if (current.isValid() && fileName == current.toByteArray()) hostList->setCurrentItem(item);
    }
    // Rows selected together stay selected while they are there.
    for (int i = 0; i < hostList->count(); ++i)
        if (selected.contains(hostList->item(i)->data(kFileNameRole))) hostList->item(i)->setSelected(true);
    hostList->SizeRowsAsTheWidest();
    hostList->verticalScrollBar()->setValue(scroll);
    shownHostRows_ = rows;
    return true;
}

void MainWindow::CheckHostFiles() {
    if (operationsRunning_ > 0 || state_.layoutBusy) return;
    // A failure is shown by the refreshes the user causes, not every tick.
    if (RefreshHostRows(state_).ok() && RenderHostList()) emit ShownChanged();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isMinimized()) return;
    FollowWindowSize();
}

void MainWindow::FollowWindowSize() {
    state_.layoutBusy = true;
    const LayoutResult result =
        LayoutPass(width() * kTwipsPerPixel + kFrameWidthTwips, height() * kTwipsPerPixel + kFrameHeightTwips, layout_);
    layout_ = result.controls;
    ApplyLayout();
    const QSize least(MinClientPixels(result.Width, kFrameWidthTwips),
                      MinClientPixels(result.Height, kFrameHeightTwips));
    if (width() < least.width() || height() < least.height()) resize(size().expandedTo(least));
    state_.layoutBusy = false;
    if (!firstLayoutDone_) {
        // The first pass is through: the host list may now be filled.
        firstLayoutDone_ = true;
        GoToFolder(folderList->Path());
    }
    emit ShownChanged();
}

void MainWindow::ApplyLayout() {
    const std::pair<TwipRect MainControls::*, QWidget*> placements[] = {
        {&MainControls::driveList, driveList},
        {&MainControls::filterBox, filterBox},
        {&MainControls::folderList, folderList},
        {&MainControls::hostList, hostList},
        {&MainControls::newDiskButton, newDiskButton},
        {&MainControls::dpbButton, dpbButton},
        {&MainControls::skewScrollBar, skewScrollBar},
        {&MainControls::skewValueBox, skewValueBox},
        {&MainControls::saveSkewedButton, saveSkewedButton},
        {&MainControls::mapButton, mapButton},
        {&MainControls::wasteBin, wasteBin},
        {&MainControls::closeButton, closeButton},
        {&MainControls::captionLine, captionLine},
        {&MainControls::formatPicker, formatPicker},
        {&MainControls::imageList, imageList},
        {&MainControls::statusLine, statusLine},
    };
    for (const auto& [rect, widget] : placements) widget->setGeometry(PixelRect(layout_.*rect));
    // "Check" stands just left of "Info / Map" and moves with it, narrower where the window is too narrow
    // to keep it clear of "DPB".
    const TwipRect& map = layout_.mapButton;
    const int room = map.Left - 60 - (layout_.dpbButton.Left + layout_.dpbButton.Width + 60);
    const int checkWidth = std::clamp(room, kCheckButtonLeast, kCheckButtonWidth);
    checkButton->setGeometry(PixelRect({map.Left - 60 - checkWidth, map.Top, checkWidth, map.Height}));
    PlaceRawImageButton();
    PlaceDiskLabel();
}

void MainWindow::PlaceDiskLabel() {
    // Just after the totals' text, two characters on, so the two never overlap.
    const QRect status = statusLine->geometry();
    const int textEnd = statusLine->fontMetrics().horizontalAdvance(statusLine->text() + QStringLiteral("  "));
    diskLabel->setGeometry(status.adjusted(std::min(textEnd, status.width()), 0, 0, 0));
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    emit ShownChanged();
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Restoring brings no resize event when the size stays, yet passes skipped while minimised
    // (the first one included, which lets the host list fill) are due now.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) FollowWindowSize();
    // Coming back to the window re-reads the folder: files may have come and gone meanwhile.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            // The first activation follows the first listing at once; the check looks again within
            // a second all the same.
            if (wasInactive_) RefreshHostList(true);
            hostCheck_.start();
        } else {
            wasInactive_ = true;
            hostCheck_.stop();
        }
    }
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!ready_ && firstLayoutDone_) {
        ready_ = true;
        emit ShownChanged();
    }
}

}  // namespace morvane
