#pragma once
// Finding which of a file's records the image cannot give as the disk held them.
#include <cstdint>
#include <vector>

#include "core/disk/open_disk.h"
#include "core/disk/record_fault.h"

namespace morvane {

// The runs of the file's records, in file order, that lie past the end of the disk (a block over DSM)
// or of the image, or on sectors the image does not hold as sound data.
std::vector<FaultyRecords> RecordFaultsOf(const OpenDisk& disk, const ListedFile& file);

// The blocks (0..DSM) that hold one of the file's damaged records.
std::vector<std::int32_t> DamagedBlocksOf(const OpenDisk& disk, const ListedFile& file);

}  // namespace morvane
