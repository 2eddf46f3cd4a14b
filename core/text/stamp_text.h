#pragma once
// The texts of CP/M 3 labels and date stamps, the same in the window and on the command line.
#include <string>

#include "core/disk/date_stamps.h"

namespace morvane {

// "13-Dec-2026 14:12".
std::string StampText(const DateStamp& stamp);
// The tooltip of a file's row: "Created ..." (or "Accessed ...", or nothing, as the label says) and
// "Updated ..." on lines of their own.
std::string FileStampsTip(const FileStamps& stamps, FirstStamp first);
// "Label: NAME".
std::string DiskLabelText(const DiskLabel& label);

}  // namespace morvane
