#pragma once
// ls --dates: the open image's files with their date stamps, in the layout of `cpmls -D`.
#include <optional>
#include <string>

#include "core/disk/date_stamps.h"
#include "core/disk/listing.h"
#include "core/disk/open_disk.h"

namespace morvane::cli {

// Each user area's files sorted by name under a heading (the first area's without its "User N:"
// line), every row with its update stamp, and its creation stamp where the disk keeps those; then
// the totals line. "No files found" for an empty directory. `label` is the disk's label from a reading
// its layout is sure of (LabelOfSureReading), which says what the first stamp records.
std::string DatedListingText(const OpenDisk& disk, const Listing& listing, const std::optional<DiskLabel>& label);

}  // namespace morvane::cli
