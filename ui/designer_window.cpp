/*
 * A fixed-size form, laid out in twips, on which the user designs a disk layout, sees how its size
 * is derived, saves it as a type and creates a blank image file. Every edit reaches a handler that
 * passes the values into designer_. Render then copies designer_.view() back into all the controls
 * with their signals blocked, so redrawing never re-enters a handler. Most handlers hold a
 * DialogsOver on state_.prompt while they run. Open reloads the defaults for each new showing, and
 * closing goes through ConfirmClosingDesigner.
 */
#include "ui/designer_window.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

#include "core/designer/blank_image.h"
#include "core/designer/created_layout.h"
#include "core/designer/type_code.h"
#include "core/layout/window_placement.h"
#include "ui/display_text.h"
#include "ui/fonts.h"
#include "ui/qt_progress.h"
#include "ui/qt_prompt.h"
#include "ui/twips.h"
#include "ui/type_code_diagram.h"

namespace morvane {

namespace {

// The designed client area in twips, turned into the fixed pixel size. At 96 dots per inch, 1440 /
// 96 gives 15 twips a pixel, so 6780 × 9570 becomes 452 × 638 pixels.
constexpr int kClientWidth = 6780;  // twips, as designed
constexpr int kClientHeight = 9570;
// Base colour of the name box when the file exists or was just created, and the yellow backing of
// the size warning.
const QColor kFileExistsColour(255, 128, 128);
const QColor kCreatedColour(128, 255, 128);
const QColor kSizeDiffersColour(255, 255, 128);

// Names the widget and places it from twip coordinates. It returns the same pointer with its own
// type, so callers keep the concrete widget type.
template <class W>
W* Placed(W* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(TwipRectToPixels(left, top, width, height));
    return widget;
}

// The designed captions fit an 8.25-point sans-serif face of classic width; wider faces are narrowed
// to about that width so no caption is cut.
QFont DesignFont(double points, bool bold = false) {
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    // QFontInfo reports the family the system actually resolved. The face is narrowed only when
    // the fallback ends at DejaVu.
    if (QFontInfo(font).family().startsWith(QStringLiteral("DejaVu"))) font.setStretch(QFont::SemiCondensed);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont BoldSans(double points) { return DesignFont(points, true); }

// A fixed text wider than its label (its longest word, when it wraps) gets a smaller size rather than
// a cut: the face is not the designed one.
void ShrinkToFit(QLabel* label) {
    QFont font = label->font();
    // A wrapping label breaks only at spaces, so its fit is judged by its widest word. A label
    // that does not wrap is measured whole.
    const QStringList words = label->wordWrap() ? label->text().split(QLatin1Char(' ')) : QStringList{label->text()};
    auto widest = [&] {
        int width = 0;
        for (const QString& word : words) width = std::max(width, QFontMetrics(font).horizontalAdvance(word));
        return width;
    };
    // Steps down a quarter point at a time until the widest piece fits. The lambda captures font
    // by reference, so each test remeasures at the new size. From 8.25 the loop reaches 6.0
    // exactly and stops there, even if the text is still wider than the label.
    while (widest() > label->contentsRect().width() && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
}

// A number the derivation shows: right-aligned, window text on the window background.
QLabel* ValueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Window);
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

// Items are added in ListItems order, so a combo index equals the position the designer uses for
// that list.
QComboBox* FilledList(QWidget* parent, DesignList list) {
    auto* combo = new QComboBox(parent);
    for (const std::string& item : ListItems(list)) combo->addItem(QString::fromStdString(item));
    return combo;
}

// QLineEdit::setText puts the cursor at the end. Render runs after every keystroke, so text that
// is unchanged is not set again, and the user's cursor stays where it was.
void SetTextKeepingCursor(QLineEdit* box, const std::string& text) {
    const QString wanted = HostText(text);
    if (box->text() != wanted) box->setText(wanted);
}

// toStdString yields UTF-8.
std::string CoreText(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

// Emitted before the popup opens, so the connected slot can refresh the items the popup is about
// to show.
void SavedTypeList::showPopup() {
    emit Opening();
    QComboBox::showPopup();
}

DesignerWindow::DesignerWindow(AppState& state, QWidget* parent) : QWidget(parent, Qt::Window), state_(state) {
    setObjectName(QStringLiteral("designerWindow"));
    setWindowTitle(QStringLiteral("New Disk File"));
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    // Set before BuildControls, so the children inherit this font and ShrinkToFit measures with
    // it.
    setFont(DesignFont(8.25));
    BuildControls();
}

void DesignerWindow::BuildControls() {
    auto caption = [this](const char* text, const char* name, int left, int top, int width, int height) {
        auto* label = Placed(new QLabel(QString::fromUtf8(text), this), name, left, top, width, height);
        // A caption taller than one 255-twip line wraps: the 375-high captions wrap and the
        // 255-high ones do not. Wrapping is set before ShrinkToFit because that function reads
        // wordWrap.
        label->setWordWrap(height > 255);
        ShrinkToFit(label);
        return label;
    };
    caption("Saved Types", "savedTypesCaption", 120, 360, 1095, 255);
    savedTypeList_ = Placed(new SavedTypeList(this), "savedTypeList", 1200, 240, 2895, 315);
    savedTypeSize_ = Placed(new QLabel(this), "savedTypeSize", 4080, 240, 1215, 255);
    sizeDiffersWarning_ = Placed(new QLabel(QStringLiteral("Warning: Size is different"), this), "sizeDiffersWarning",
                                 5400, 120, 1095, 495);
    sizeDiffersWarning_->setWordWrap(true);
    sizeDiffersWarning_->setAutoFillBackground(true);
    QPalette yellow = sizeDiffersWarning_->palette();
    yellow.setColor(QPalette::Window, kSizeDiffersColour);
    sizeDiffersWarning_->setPalette(yellow);

    caption("Sectors Per Track", "sectorsPerTrackCaption", 240, 960, 735, 375);
    caption("Block Size", "blockSizeCaption", 1320, 840, 735, 375);
    caption("Blocks on Disk", "blocksCaption", 2160, 840, 855, 375);
    caption("Blocks For Directory", "directoryBlocksCaption", 3120, 840, 975, 375);
    caption("Check Size", "checkSizeCaption", 4080, 840, 615, 375);
    caption("Reserved Tracks", "reservedTracksCaption", 4800, 840, 855, 375);
    sectorsPerTrackList_ =
        Placed(FilledList(this, DesignList::SectorsPerTrack), "sectorsPerTrackList", 240, 1320, 855, 315);
    blockSizeList_ = Placed(FilledList(this, DesignList::BlockSize), "blockSizeList", 1200, 1320, 855, 315);
    blocksBox_ = Placed(new QLineEdit(this), "blocksBox", 2160, 1320, 855, 285);
    directoryBlocksList_ =
        Placed(FilledList(this, DesignList::DirectoryBlocks), "directoryBlocksList", 3120, 1320, 855, 315);
    checkSizeBox_ = Placed(new QLineEdit(this), "checkSizeBox", 4080, 1320, 615, 285);
    reservedTracksList_ =
        Placed(FilledList(this, DesignList::ReservedTracks), "reservedTracksList", 4800, 1320, 855, 315);

    caption(">255", "extentMaskBranchMark", 2160, 2400, 375, 255);
    typeCode_ = Placed(new QLabel(this), "typeCode", 240, 3600, 5295, 255);
    typeCode_->setFont(FixedPitchFont(9));

    dataBytesLine_ = Placed(new QLabel(this), "dataBytesLine", 1440, 4200, 3495, 255);
    dataBytes_ = Placed(ValueLabel(this), "dataBytes", 5040, 4200, 1215, 255);
    caption("Tracks Needed", "tracksNeededCaption", 3360, 4560, 1575, 255);
    tracksNeeded_ = Placed(ValueLabel(this), "tracksNeeded", 5040, 4560, 1215, 255);
    caption("Rounded up", "roundedUpCaption", 3360, 4920, 1575, 255);
    tracksRoundedUp_ = Placed(ValueLabel(this), "tracksRoundedUp", 5040, 4920, 1215, 255);
    caption("Reserverd Tracks", "reservedTracksSumCaption", 3360, 5280, 1575, 255);
    reservedTracks_ = Placed(ValueLabel(this), "reservedTracks", 5040, 5280, 1215, 255);
    caption("Total Tracks Needed", "totalTracksCaption", 3360, 5640, 1575, 255);
    totalTracks_ = Placed(ValueLabel(this), "totalTracks", 5040, 5640, 1215, 255);
    trueSizeLine_ = Placed(new QLabel(this), "trueSizeLine", 1920, 6000, 3015, 255);
    trueSize_ = Placed(ValueLabel(this), "trueSize", 5040, 6000, 1215, 255);
    caption("Tobrin8080 Logicial Sectors", "logicalSectorsCaption", 4200, 6840, 735, 615);
    logicalSectors_ = Placed(ValueLabel(this), "logicalSectors", 5040, 6960, 1215, 255);
    tooBigWarning_ = Placed(new QLabel(QStringLiteral("TOO BIG"), this), "tooBigWarning", 5040, 7320, 1455, 495);
    tooBigWarning_->setFont(BoldSans(13.5));
    tooBigWarning_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tooBigWarning_->setAutoFillBackground(true);
    QPalette red = tooBigWarning_->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    red.setColor(QPalette::WindowText, Qt::white);
    tooBigWarning_->setPalette(red);
    // Run after the bold 13.5-point font is set, because the shrinking starts from the label's
    // current font.
    ShrinkToFit(tooBigWarning_);

    caption("File Size", "fileSizeCaption", 120, 6720, 855, 375);
    fileSizeBox_ = Placed(new QLineEdit(this), "fileSizeBox", 960, 6720, 2055, 420);
    fileSizeBox_->setFont(BoldSans(12));
    sizeTypeDescription_ = Placed(new QLabel(this), "sizeTypeDescription", 1080, 7200, 1815, 255);
    caption("File Name Use 8.3", "fileNameCaption", 120, 7560, 855, 375);
    fileNameBox_ =
        Placed(new QLineEdit(QString::fromLatin1(kUntouchedImageName), this), "fileNameBox", 960, 7560, 2295, 420);
    fileNameBox_->setFont(BoldSans(12));
    fileNameStatus_ = Placed(new QLabel(this), "fileNameStatus", 3360, 7560, 2175, 375);
    fileNameStatus_->setFont(BoldSans(13.5));
    createButton_ = Placed(new QPushButton(QStringLiteral("Create"), this), "createButton", 960, 8040, 2175, 495);
    createButton_->setFont(BoldSans(12));
    exitButton_ = Placed(new QPushButton(QStringLiteral("Exit"), this), "exitButton", 3360, 8040, 2175, 495);
    exitButton_->setFont(BoldSans(12));
    saveTypeButton_ =
        Placed(new QPushButton(QStringLiteral("Save Disk Type"), this), "saveTypeButton", 960, 8640, 2175, 495);

    // A list or box is named by the caption it stands under, for screen readers.
    const std::pair<QWidget*, const char*> accessibleNames[] = {
        {savedTypeList_, "Saved Types"},
        {sectorsPerTrackList_, "Sectors Per Track"},
        {blockSizeList_, "Block Size"},
        {blocksBox_, "Blocks on Disk"},
        {directoryBlocksList_, "Blocks For Directory"},
        {checkSizeBox_, "Check Size"},
        {reservedTracksList_, "Reserved Tracks"},
        {fileSizeBox_, "File Size"},
        {fileNameBox_, "File Name"},
    };
    for (const auto& [widget, name] : accessibleNames) widget->setAccessibleName(QString::fromLatin1(name));

    // The four lists and the two number boxes all feed InputChanged. The two boxes also get this
    // window as their event filter, so keystrokes are screened before they reach the boxes.
    for (QComboBox* list : {sectorsPerTrackList_, blockSizeList_, directoryBlocksList_, reservedTracksList_})
        connect(list, &QComboBox::currentIndexChanged, this, &DesignerWindow::InputChanged);
    for (QLineEdit* box : {blocksBox_, checkSizeBox_}) {
        connect(box, &QLineEdit::textChanged, this, &DesignerWindow::InputChanged);
        box->installEventFilter(this);
    }
    connect(fileSizeBox_, &QLineEdit::textChanged, this, &DesignerWindow::FileSizeTyped);
    connect(savedTypeList_, &SavedTypeList::Opening, this, &DesignerWindow::SavedTypeListOpening);
    connect(savedTypeList_, &QComboBox::activated, this, &DesignerWindow::SavedTypeChosen);
    // Any edit to the name checks again whether a file exists, so a "Created" marking does not
    // stay on a different name.
    connect(fileNameBox_, &QLineEdit::textChanged, this,
            [this] { ShowFileNameStatus(QStringLiteral("File Exists"), kFileExistsColour); });
    connect(createButton_, &QPushButton::clicked, this, &DesignerWindow::CreateImage);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(saveTypeButton_, &QPushButton::clicked, this, &DesignerWindow::SaveType);
}

void DesignerWindow::Open() {
    // A window that is already showing is only brought forward, and its entries are kept. Only a
    // hidden window reloads.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    const DialogsOver asked(state_.prompt, this);
    // Load runs before placement and show, so the first frame shows the defaults, and placement
    // takes its not-yet-shown branch.
    Load();
    PlaceBesideMainWindow();
    show();
}

void DesignerWindow::PlaceBesideMainWindow() {
    const QWidget* main = parentWidget();
    if (!main) return;
    const QRect mainFrame = main->frameGeometry();
    // Not yet shown, the window has no frame of its own; the main window's stands for it.
    const QSize outer = isVisible() ? frameGeometry().size() : size() + (mainFrame.size() - main->size());
    const QRect screen = main->screen()->availableGeometry();
    const PixelPoint at =
        PlaceBeside({mainFrame.x(), mainFrame.y(), mainFrame.width(), mainFrame.height()}, outer.width(),
                    outer.height(), {screen.x(), screen.y(), screen.width(), screen.height()});
    move(at.x, at.y);  // a window's position is that of its frame
}

// A closed window keeps nothing of its controls: each showing starts from the defaults.
void DesignerWindow::Load() {
    {
        // Blocked so that setting the default name does not fire the name lambda. The status is
        // set once, at the end of Load.
        const QSignalBlocker blocker(fileNameBox_);
        fileNameBox_->setText(QString::fromLatin1(kUntouchedImageName));
    }
    // The designer reloads from the application state, and the controls are then filled from its
    // view.
    designer_.Load(state_);
    Render();
    ShowFileNameStatus(QStringLiteral("File Exists"), kFileExistsColour);
}

void DesignerWindow::Render() {
    const DesignerView& v = designer_.view();
    // Every input control is blocked while it is filled in. Otherwise setCurrentIndex and setText
    // would emit signals that call the handlers, which would call back into designer_ and Render.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(savedTypeList_),      QSignalBlocker(sectorsPerTrackList_), QSignalBlocker(blockSizeList_),
        QSignalBlocker(blocksBox_),          QSignalBlocker(directoryBlocksList_), QSignalBlocker(checkSizeBox_),
        QSignalBlocker(reservedTracksList_), QSignalBlocker(fileSizeBox_),
    };
    QStringList savedTypes;
    for (const std::string& description : v.savedTypes) savedTypes << HostText(description);
    QStringList listed;
    for (int i = 0; i < savedTypeList_->count(); ++i) listed << savedTypeList_->itemText(i);
    // The items are rebuilt only when the descriptions differ. The current index is set right
    // after in either case.
    if (listed != savedTypes) {
        savedTypeList_->clear();
        savedTypeList_->addItems(savedTypes);
    }
    savedTypeList_->setCurrentIndex(v.savedTypeSelected);
    savedTypeSize_->setText(QString::fromStdString(v.savedTypeSize));
    sizeDiffersWarning_->setVisible(v.sizeDiffers);

    sectorsPerTrackList_->setCurrentIndex(v.inputs.sectorsPerTrackPosition);
    blockSizeList_->setCurrentIndex(v.inputs.blockSizePosition);
    SetTextKeepingCursor(blocksBox_, v.inputs.blocksText);
    directoryBlocksList_->setCurrentIndex(v.inputs.directoryBlocksPosition);
    SetTextKeepingCursor(checkSizeBox_, v.inputs.checkSizeText);
    reservedTracksList_->setCurrentIndex(v.inputs.reservedTracksPosition);

    typeCode_->setText(QString::fromStdString(v.typeCode));
    // Pairs each derivation label with its view string, so all nine texts are set in one loop.
    const std::pair<QLabel*, const std::string*> derivation[] = {
        {dataBytesLine_, &v.sizes.dataBytesLine},   {dataBytes_, &v.sizes.dataBytes},
        {tracksNeeded_, &v.sizes.tracksNeeded},     {tracksRoundedUp_, &v.sizes.tracksRoundedUp},
        {reservedTracks_, &v.sizes.reservedTracks}, {totalTracks_, &v.sizes.totalTracks},
        {trueSizeLine_, &v.sizes.trueSizeLine},     {trueSize_, &v.sizes.trueSize},
        {logicalSectors_, &v.sizes.logicalSectors},
    };
    for (const auto& [label, text] : derivation) label->setText(HostText(*text));
    tooBigWarning_->setVisible(v.sizes.tooBig);
    SetTextKeepingCursor(fileSizeBox_, v.fileSize);
    sizeTypeDescription_->setText(HostText(v.sizeTypeDescription));
    // The label keeps its place and width; a long description is cut there, so the whole text is
    // one hover away.
    sizeTypeDescription_->setToolTip(HostText(v.sizeTypeDescription));
    saveTypeButton_->setEnabled(v.saveEnabled);
    // update schedules paintEvent, which redraws the diagram from typeCode_'s new text.
    update();  // the diagram follows the code's groups
}

void DesignerWindow::InputChanged() {
    const DialogsOver asked(state_.prompt, this);
    // All six inputs are read every time, whichever one changed, so the designer always receives a
    // full set.
    DesignInputs inputs;
    inputs.sectorsPerTrackPosition = sectorsPerTrackList_->currentIndex();
    inputs.blockSizePosition = blockSizeList_->currentIndex();
    inputs.blocksText = CoreText(blocksBox_);
    inputs.directoryBlocksPosition = directoryBlocksList_->currentIndex();
    inputs.checkSizeText = CoreText(checkSizeBox_);
    inputs.reservedTracksPosition = reservedTracksList_->currentIndex();
    designer_.SetInputs(state_, inputs);
    Render();
}

void DesignerWindow::FileSizeTyped(const QString& text) {
    const DialogsOver asked(state_.prompt, this);
    // The raw text goes to the designer, which does the parsing. Render then shows the result.
    designer_.SetFileSize(state_, text.toStdString());
    Render();
}

void DesignerWindow::SavedTypeListOpening() {
    const DialogsOver asked(state_.prompt, this);
    designer_.RefreshSavedTypes(state_);
    Render();
}

void DesignerWindow::SavedTypeChosen(int position) {
    const DialogsOver asked(state_.prompt, this);
    designer_.ChooseSavedType(state_, position);
    Render();
}

void DesignerWindow::SaveType() {
    const DialogsOver asked(state_.prompt, this);
    const Outcome saved = designer_.SaveType(state_);
    Render();
    // Render runs before the message, so the window already shows the designer's state when an
    // error is reported.
    if (saved.kind == Outcome::Failed) state_.prompt.Message(saved.error, "Error");
}

void DesignerWindow::CreateImage() {
    const DialogsOver asked(state_.prompt, this);
    // A returned reason means the design cannot be created. The reason is shown under
    // kDesignBeyondTypeCodeTitle and nothing is written.
    if (const auto why = designer_.WhyNotCreatable()) {
        state_.prompt.Message(*why, kDesignBeyondTypeCodeTitle);
        return;
    }
    CreateOutcome created;
    {
        // The progress object lives only for the creation call, so it is gone before any message
        // below is shown.
        QtProgress progress(this, QStringLiteral("Create"));
        created = CreateBlankImage(BlankImagePlaceOf(state_), state_.files, state_.prompt,
                                   HostPath(fileNameBox_->text()), designer_.view().fileSizeValue.imageBytes, progress);
    }
    // A missing name sends focus to the name box. A failure message may still follow.
    if (created.nameMissing) fileNameBox_->setFocus();
    if (created.outcome.kind == Outcome::Failed) state_.prompt.Message(created.outcome.error, "Error");
    // Any outcome that is not done stops here, after its error message if it failed.
    if (!created.outcome.done()) return;
    // Only a convenience: the image is there whether or not its layout could be remembered.
    (void)RememberCreatedImage(state_, created.path, designer_.view().typeCode);
    ShowFileNameStatus(QStringLiteral("Created"), kCreatedColour);
    // The callback is optional and is called only when set.
    if (hostFilesChanged) hostFilesChanged();
}

void DesignerWindow::ShowFileNameStatus(const QString& status, const QColor& colour) {
    // The name exactly as typed, blanks included.
    const bool exists = state_.files.FileExists(state_.hostFolder + HostPath(fileNameBox_->text()));
    QPalette palette = fileNameBox_->palette();
    // The caller's status and colour show only when the file is found. Otherwise the box takes the
    // window's base colour and the status is empty.
    palette.setColor(QPalette::Base, exists ? colour : this->palette().color(QPalette::Base));
    fileNameBox_->setPalette(palette);
    fileNameStatus_->setText(exists ? status : QString());
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
    const DialogsOver asked(state_.prompt, this);
    // The close goes ahead only when ConfirmClosingDesigner returns true. Otherwise the window
    // stays open with its entries.
    if (ConfirmClosingDesigner(designer_.view(), state_.prompt))
        event->accept();
    else
        event->ignore();
}

// The block count and check size boxes refuse what the designer's key filter refuses; keys that
// type no character (arrows, Delete) and control characters pass.
bool DesignerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == blocksBox_ || watched == checkSizeBox_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Backspace, keys with no text (arrows), control characters below a space, and DEL pass
        // untouched. For example, typing 'a' into a box holding "12" asks
        // AcceptsTypedCharacter("12", 'a'), and a false answer swallows the key by returning true.
        if (key->key() != Qt::Key_Backspace && !typed.isEmpty() && typed.at(0) >= QChar(' ') &&
            typed.at(0) != QChar(0x7F)) {
            const auto* box = static_cast<QLineEdit*>(watched);
            // toUcs4 joins surrogate pairs, so value(0) is the first whole code point typed. The
            // check is against the box's text before the key is applied.
            if (!AcceptsTypedCharacter(box->text().toStdString(), typed.toUcs4().value(0))) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DesignerWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The diagram is painted after the base paint, so it lies over the background and is drawn
    // from the type code label's text.
    PaintTypeCodeDiagram(painter, *typeCode_);
}

}  // namespace morvane
