/*
 * A dialog that shows one file's read-only, system and archive flags and its user number, preset
 * from the given FileProperties. Chosen reads the widgets back into a FileProperties, so a caller
 * runs the dialog and then compares the result with what it passed in.
 */
#include "ui/file_properties_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/text/cp437.h"

namespace morvane {

FilePropertiesDialog::FilePropertiesDialog(const std::string& fileName, const FileProperties& properties, int lastUser,
                                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("filePropertiesDialog"));
    // The CP/M name is converted from code page 437 to UTF-8 for the title.
    setWindowTitle(tr("Properties") + QStringLiteral(" - ") + QString::fromUtf8(Cp437ToUtf8(fileName).c_str()));
    readOnly_ = new QCheckBox(tr("Read Only"), this);
    // Object names on the dialog and its controls let the end-to-end log record them as
    // "filePropertiesDialog.propertyReadOnly" and so on.
    readOnly_->setObjectName(QStringLiteral("propertyReadOnly"));
    system_ = new QCheckBox(tr("System"), this);
    system_->setObjectName(QStringLiteral("propertySystem"));
    archive_ = new QCheckBox(tr("Archive"), this);
    archive_->setObjectName(QStringLiteral("propertyArchive"));
    user_ = new QSpinBox(this);
    user_->setObjectName(QStringLiteral("propertyUser"));
    // The range is set before the value, so a user number above lastUser is clamped by the spin
    // box. Chosen then differs from the original even if the user changes nothing.
    user_->setRange(0, lastUser);
    user_->setAccessibleName(QStringLiteral("User#"));
    readOnly_->setChecked(properties.readOnly);
    system_->setChecked(properties.system);
    archive_->setChecked(properties.archive);
    user_->setValue(properties.user);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("propertyButtons"));
    // The OK button gets its own name so it can be found on its own, apart from the button box.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("propertyOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User#"), user_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(readOnly_);
    layout->addWidget(system_);
    layout->addWidget(archive_);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

FileProperties FilePropertiesDialog::Chosen() const {
    // Reads the widgets as they stand at the moment of the call, whichever button closed the
    // dialog.
    return {readOnly_->isChecked(), system_->isChecked(), archive_->isChecked(), user_->value()};
}

}  // namespace morvane
