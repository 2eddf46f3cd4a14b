#pragma once
// For end-to-end tests: where the main window's drag sources and drop targets are on the screen.
// Active when the environment variable MORVANE_E2E_LOG names a file.
#include <QString>

class QWidget;

namespace morvane {

// The file named by MORVANE_E2E_LOG; empty when the variable is unset.
QString E2eLogPath();

// Rewrites the whole file (through a temporary file and a rename, so a reader never sees half of it):
// "name x y w h" in global screen pixels for hostList, imageList, wasteBin, closeButton, the DPB and skew
// controls, "New Disk" and "Info / Map", then "hostList.row<i> x y" and "imageList.row<i> x y" for the centre of each
// visible row, then "imageList.text<i> text" for every image row, then "ready" when ready.
void WriteE2eLog(const QString& path, const QWidget& window, bool ready);

}  // namespace morvane
