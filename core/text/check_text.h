#pragma once
// The texts of the disk check, the same in the "Check" window and on the command line.
#include <optional>
#include <string>
#include <vector>

#include "core/disk/disk_check.h"

namespace morvane {

// "0:NAME.TYP": the user byte and the name, control characters as ^A.
std::string CheckedFileText(const CheckedFile& file);
// One line telling the finding, naming its files.
std::string FindingText(const Finding& finding);
// A line per finding; a clean disk's one line says so.
std::vector<std::string> CheckReportLines(const std::vector<Finding>& findings);
// As above, for a disk whose image cannot read some of its sectors (`unreadable`, RecordFile::
// UnreadableNote): that line first, and never "No problems found".
std::vector<std::string> CheckReportLines(const std::vector<Finding>& findings,
                                          const std::optional<std::string>& unreadable);
// Where the layout the disk is read at is in doubt (layout_doubt.h) nothing is checked: the doubt's
// text, naming what the check would need, then a line saying so.
std::vector<std::string> LayoutDoubtReportLines(const std::string& doubtText);

}  // namespace morvane
