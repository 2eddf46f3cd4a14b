#pragma once
// How the core's byte texts reach the screen, and how Qt's paths reach the core.
#include <QString>
#include <string>

#include "core/disk/open_disk.h"
#include "ui/window/window_state.h"

namespace morvane {

// Host texts (file names, descriptions, paths, messages): UTF-8 when valid, else Latin-1.
QString HostText(const std::string& text);

// A row of the host list: the file name and the type text come from different places (the folder,
// the catalogue), so each is shown as host text on its own.
QString HostRowText(const HostRow& row);

// A row of the image list: the CP/M name at its start through code page 437, the rest (numbers
// grouped with the locale's separator, attributes) as host text. Rows without a file, such as
// "<No Files>" or a message naming a host path, are host text throughout.
QString ImageRowText(const ImageRow& row);

// A Qt path as the host's file functions take it (the local 8-bit encoding).
std::string HostPath(const QString& path);
QString QtPath(const std::string& path);

}  // namespace morvane
