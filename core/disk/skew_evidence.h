#pragma once
// A catalogue type's skew is not written on the disk: when the directory reads alike at several skews
// (every entry in use sits in its first record, which no skew moves), only the data area can tell which
// one the files were written at. A freshly formatted disk is blank (0xE5) wherever no file is, so the
// skew the disk was written at leaves blank every record it gives no file.
#include <cstdint>
#include <vector>

#include "core/disk/addressing.h"
#include "core/platform/record_file.h"

namespace morvane {

// The skews (the lowest of each table) other than `skewInUse` that read the directory exactly as it
// reads there and that the data area points to: the skew in use places data in records it gives no
// file, and these leave every such record blank. Empty when the skew in use is not in doubt: no other
// skew reads alike, no entry is in use, the tracks that hold files are blank outside the directory,
// the skew in use leaves blank every record it gives no file, or no skew does.
std::vector<std::int32_t> SkewsInDoubt(RecordFile& image, const DiskParameters& p, std::int32_t skewInUse);

}  // namespace morvane
