#pragma once
// "View": a CP/M file of the image shown without copying it out, as text or as hex and characters.
#include <QWidget>
#include <string>

#include "core/platform/record_file.h"

class QPlainTextEdit;
class QPushButton;

namespace morvane {

// A window of its own for one file's bytes, taken when it opens: text up to the first ^Z, a line per
// CP/M line end, when the bytes read as text; hex and characters otherwise. "Hex" / "Text" switches.
// The characters are shown through code page 437, as the window shows CP/M names.
class FileViewer : public QWidget {
    Q_OBJECT
public:
    FileViewer(const std::string& fileName, Bytes bytes, QWidget* parent = nullptr);
    bool ShowsHex() const { return hex_; }
    void ShowHex(bool hex);

private:
    Bytes bytes_;
    bool hex_ = false;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* toggle_ = nullptr;
};

}  // namespace morvane
