#pragma once
// A catalogue type's skew is not written on the disk: when the directory reads alike at several skews
// (every entry in use sits in its first record, which no skew moves), only the data area can tell which
// one the files were written at. A freshly formatted disk is blank (0xE5) wherever no file is, so the
// skew the disk was written at leaves blank every record it gives no file.
#include <cstdint>
#include <vector>

#include "core/disk/addressing.h"
#include "core/disk/entry_kind.h"
#include "core/platform/record_file.h"

namespace morvane {

// The skews (the lowest of each table) other than `skewInUse` that read the directory exactly as it
// reads there and that the data area points to: the skew in use places data in records it gives no
// file, and these leave every such record blank. Empty when the skew in use is not in doubt: no other
// skew reads alike, no entry is in use, the tracks that hold files are blank outside the directory,
// the skew in use leaves blank every record it gives no file, or no skew does. The files are the
// entries `users` makes files of (KindOfEntry).
std::vector<std::int32_t> SkewsInDoubt(RecordFile& image, const DiskParameters& p, std::int32_t skewInUse,
                                       const UserAreas& users);

// A directory that reads empty through a layout says nothing about the layout: an image of another
// layout may hold files whose directory lies elsewhere. True when no entry is in use and none reads as
// a deleted file's (a sound name after the 0xE5 user byte), while the data area holds data: its
// blocks are not one byte repeated (a formatted disk is filled with one byte, 0xE5 or another). An
// entry in use is one `users` makes a file of (KindOfEntry).
bool EmptyDirectoryOverData(RecordFile& image, const DiskParameters& p, const RecordMapping& mapping,
                            const UserAreas& users);

}  // namespace morvane
