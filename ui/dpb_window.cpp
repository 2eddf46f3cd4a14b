/*
 * Builds the fixed-size modal Disk Parameter Block dialog in twips and fills it from the shared
 * AppState. Each parameter row has a name label and a value label, and the first kDpbHexBoxCount
 * rows also get a box choosing hexadecimal; ShowRowValue reads all the boxes and formats a row
 * through DpbValueText. Every change to the import user number or attribute boxes writes a packed
 * word back to state_.importAttributes. The text-mode box writes state_.textMode, and Adj writes
 * state_.skewToolsShown and calls the skew-tools callback. BuildControls must run before
 * LoadFromState, since the boxes LoadFromState sets fire the same handlers a click would.
 */
#include "ui/dpb_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <string_view>

#include "core/transfer/import_attributes.h"
#include "ui/twips.h"

namespace morvane {

namespace {

constexpr int kClientWidth = 5310;  // twips; the window keeps its designed size
constexpr int kClientHeight = 4965;
// With RowTop, row 0 stands at 360 twips and row 9 (Skew) at 360 + 9 * 360 = 3600, the same top as
// the Adj box beside it.
constexpr int kRowPitch = 360;

// Row i's value stands at this top; the Skew row (9) at the bottom of the column.
int RowTop(int row) { return 360 + kRowPitch * row; }

// Gives the widget an object name, which findChild relies on below, and places it at the twip
// rectangle turned into pixels. It returns the widget, so building and placing fit in one
// expression.
template <class W>
W* Placed(W* widget, const char* name, const TwipRect& rect) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(TwipsToPixelRect(rect));
    return widget;
}

// The designed widths suit the classic face; a wider face gets a smaller size rather than a cut text.
void ShrinkToFit(QWidget* widget) {
    QFont font = widget->font();
    // Steps down a quarter point at a time and stops at 6 points even if the text still does not
    // fit; for example, a 9-point label that needs two steps ends at 8.5.
    while (widget->sizeHint().width() > widget->width() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        widget->setFont(font);
    }
}

// Yields names such as rowValue3 or hexBox0, one per row.
QString Indexed(const char* name, int i) { return QString::fromLatin1(name) + QString::number(i); }

}  // namespace

DiskParameterBlockWindow::DiskParameterBlockWindow(AppState& state, std::function<void(bool)> showSkewTools,
                                                   QWidget* parent)
    : QDialog(parent), state_(state), showSkewTools_(std::move(showSkewTools)) {
    setObjectName(QStringLiteral("diskParameterBlockWindow"));
    setWindowTitle(QStringLiteral("Disk Parameter Block"));
    setModal(true);
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    BuildControls();
    LoadFromState();
}

void DiskParameterBlockWindow::BuildControls() {
    QFont nameFont = font();
    nameFont.setPointSizeF(13.5);
    for (int row = 0; row < kDpbRowCount; ++row) {
        // One label per name, each centred on its value's row, so names face their rows in any font.
        const std::string_view text = DpbRowNames()[static_cast<std::size_t>(row)];
        auto* name = new QLabel(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), this);
        name->setFont(nameFont);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setObjectName(Indexed("rowName", row));
        // The name box starts 53 twips above its value and is 360 high against the value's 255, so
        // both centre near RowTop + 127 and a taller name font still faces its row.
        name->setGeometry(TwipsToPixelRect({240, RowTop(row) - 53, 3135, 360}));
        rowNames_[static_cast<std::size_t>(row)] = name;
        auto* value = new QLabel(this);
        value->setObjectName(Indexed("rowValue", row));
        value->setGeometry(TwipsToPixelRect({3600, RowTop(row), 855, 255}));
        rowValues_[static_cast<std::size_t>(row)] = value;
    }
    Placed(new QLabel(QStringLiteral("HEX"), this), "hexHeading", {4560, 120, 375, 255});
    for (int row = 0; row < kDpbHexBoxCount; ++row) {
        auto* box = new QCheckBox(this);
        box->setObjectName(Indexed("hexBox", row));
        // rowNames_ is filled by the loop above, so each box can take its row's name as its
        // accessible name.
        box->setAccessibleName(QStringLiteral("HEX ") + rowNames_[static_cast<std::size_t>(row)]->text());
        box->setGeometry(TwipsToPixelRect({4560, RowTop(row), 255, 255}));
        // Only this box can show the partly checked state; ShowRowValue counts any state but
        // Unchecked as hexadecimal, so this row reads as hex while it is grayed.
        if (row == kDirBitMapRow) box->setTristate(true);
        // row is captured by value, so each box reports its own row.
        connect(box, &QCheckBox::stateChanged, this, [this, row] { HexBoxChanged(row); });
        hexBoxes_[static_cast<std::size_t>(row)] = box;
    }
    skewToolsBox_ = Placed(new QCheckBox(QStringLiteral("Adj"), this), "skewToolsBox", {4560, 3600, 735, 255});
    Placed(new QLabel(QStringLiteral("User#"), this), "importUserLabel", {2880, 4080, 495, 255});
    importUser_ = Placed(new QLineEdit(QStringLiteral("0"), this), "importUser", {3480, 4080, 495, 285});
    importUser_->setAccessibleName(QStringLiteral("User#"));
    importReadOnly_ =
        Placed(new QCheckBox(QStringLiteral("Read Only"), this), "importReadOnly", {4080, 4080, 1095, 255});
    importArchive_ = Placed(new QCheckBox(QStringLiteral("Archive"), this), "importArchive", {4080, 4320, 975, 255});
    importSystem_ = Placed(new QCheckBox(QStringLiteral("System"), this), "importSystem", {4080, 4560, 975, 255});
    textModeBox_ = Placed(new QCheckBox(QStringLiteral("Text mode"), this), "textModeBox", {2880, 4560, 1095, 255});
    textModeBox_->setToolTip(QStringLiteral("Copy files in and out as text: CR LF and LF, ending at ^Z"));

    // The label is found by name because the pointer Placed returned was not kept. Only these
    // fixed English texts shrink; the row names keep their 13.5-point font.
    for (QWidget* fixedText :
         std::initializer_list<QWidget*>{findChild<QLabel*>(QStringLiteral("importUserLabel")), skewToolsBox_,
                                         importReadOnly_, importArchive_, importSystem_, textModeBox_})
        ShrinkToFit(fixedText);

    connect(skewToolsBox_, &QCheckBox::stateChanged, this, &DiskParameterBlockWindow::SkewToolsBoxChanged);
    connect(importUser_, &QLineEdit::textChanged, this, &DiskParameterBlockWindow::ImportSettingChanged);
    for (QCheckBox* box : {importReadOnly_, importArchive_, importSystem_})
        connect(box, &QCheckBox::stateChanged, this, &DiskParameterBlockWindow::ImportSettingChanged);
    // Text mode goes straight into the state, with no handler of its own.
    connect(textModeBox_, &QCheckBox::toggled, this, [this](bool ticked) { state_.textMode = ticked; });
}

void DiskParameterBlockWindow::LoadFromState() {
    // Read once: ticking the attribute boxes below recomputes the word from the user box's first text
    // ("0"), which would otherwise lose the user number before the box shows it.
    const std::uint16_t importAttributes = state_.importAttributes;
    rowValues_[kSkewRow]->setText(QString::number(state_.disk.viewingSkew));
    // Ticking Adj runs SkewToolsBoxChanged and so calls showSkewTools_ with true; when the stored
    // state is off, the box is left alone and no call is made.
    if (state_.skewToolsShown) skewToolsBox_->setChecked(true);
    // Going from unchecked to grayed fires HexBoxChanged for this row, and the loop below then
    // shows every hex-box row with this one counted as hex.
    hexBoxes_[kDirBitMapRow]->setCheckState(Qt::PartiallyChecked);
    for (int row = 0; row < kDpbHexBoxCount; ++row) ShowRowValue(row);
    ShowRowValue(kReservedTracksRow);
    if (importAttributes & kReadOnlyAttribute) importReadOnly_->setChecked(true);
    if (importAttributes & kArchiveAttribute) importArchive_->setChecked(true);
    if (importAttributes & kSystemAttribute) importSystem_->setChecked(true);
    textModeBox_->setChecked(state_.textMode);
    // Set last, after each attribute box has rewritten the word; this fires ImportSettingChanged
    // once more, which rebuilds the full word with the user number read at the top.
    importUser_->setText(QString::number(importAttributes & kUserNumberBits));
}

void DiskParameterBlockWindow::ShowRowValue(int row) {
    DpbHexChoices hex{};
    for (int r = 0; r < kDpbHexBoxCount; ++r)
        hex[static_cast<std::size_t>(r)] = hexBoxes_[static_cast<std::size_t>(r)]->checkState() != Qt::Unchecked;
    rowValues_[static_cast<std::size_t>(row)]->setText(QString::fromStdString(DpbValueText(state_.disk, row, hex)));
}

void DiskParameterBlockWindow::HexBoxChanged(int row) {
    // The Dir Bit Map box stays grayed: a click only brings it back.
    hexBoxes_[kDirBitMapRow]->setCheckState(Qt::PartiallyChecked);
    ShowRowValue(row);
}

void DiskParameterBlockWindow::ImportSettingChanged() {
    // Each change rebuilds the whole word from all four controls, and ImportAttributeWord parses
    // the user box's text.
    state_.importAttributes = ImportAttributeWord(importUser_->text().toStdString(), importReadOnly_->isChecked(),
                                                  importArchive_->isChecked(), importSystem_->isChecked());
}

void DiskParameterBlockWindow::SkewToolsBoxChanged() {
    state_.skewToolsShown = skewToolsBox_->isChecked();
    // showSkewTools_ may be empty, and then only the state changes.
    if (showSkewTools_) showSkewTools_(state_.skewToolsShown);
}

}  // namespace morvane
