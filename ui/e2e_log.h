#pragma once
// For end-to-end tests: where the main window's drag sources and drop targets are on the screen, and
// what the other windows show, kept in a file. The program makes an E2eLog when the environment variable
// MORVANE_E2E_LOG names the file; the main window itself knows nothing of it.
#include <QObject>
#include <QString>

class QWidget;

namespace morvane {

class MainWindow;

// Rewrites the whole file (through a temporary file and a rename, so a reader never sees half of it):
// "name x y w h" in global screen pixels for hostList, imageList, wasteBin, closeButton, the DPB and skew
// controls, "New Disk", "Info / Map" and "Check", then "hostList.row<i> x y" and "imageList.row<i> x y" for the
// centre of each visible row, the directory hint's button ("directoryHintButton x y w h", its ".text") and line
// ("directoryHint.text") while it stands, then "imageList.text<i> text" for every image row, "captionLine.text",
// "statusLine.text" and "skewValueBox.text";
// then for every other window on show that has an object name (the designer, the map, the Disk Parameter
// Block window), "window x y w h" and, for each of its named controls on show, "window.control x y w h" and
// what it shows: "window.control.text text" (line breaks as blanks), "window.control.checked 0|1|2" for a box
// that can be ticked, "window.control.line<i> text" for each line of a text box; then "ready" when ready.
void WriteE2eLog(const QString& path, const QWidget& window, bool ready);

// Writes the log at `path` while the main window is on show: whenever the window says what it shows
// changed, and, from the event loop, once after any other window is shown, hidden or moved, so the log
// follows the other windows too.
class E2eLog : public QObject {
public:
    E2eLog(MainWindow& window, QString path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Write();

    MainWindow& window_;
    const QString path_;
    bool pending_ = false;  // a write is due once the event loop comes round
};

}  // namespace morvane
