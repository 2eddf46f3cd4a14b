#pragma once
// "Properties" of a CP/M file of the image: the read-only, system and archive ticks and the user area.
#include <QDialog>
#include <string>

#include "core/transfer/file_properties.h"

class QCheckBox;
class QSpinBox;

namespace morvane {

class FilePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // The user box offers 0..lastUser, the user areas of the disk (UserAreasOf).
    FilePropertiesDialog(const std::string& fileName, const FileProperties& properties, int lastUser,
                         QWidget* parent = nullptr);
    // The properties as the ticks and the user box say now.
    FileProperties Chosen() const;

private:
    QCheckBox* readOnly_ = nullptr;
    QCheckBox* system_ = nullptr;
    QCheckBox* archive_ = nullptr;
    QSpinBox* user_ = nullptr;
};

}  // namespace morvane
