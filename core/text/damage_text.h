#pragma once
// The texts that tell which of a file's records are missing or doubtful: the same in the image list's
// tooltip, the check, and a copy's message on the command line and in the window.
#include <cstdint>
#include <string>
#include <vector>

#include "core/disk/record_fault.h"

namespace morvane {

// "records 16-23" (numbered from 0 in the file), "record 5".
std::string FileRecordsText(std::int64_t first, std::int64_t count);
// What is wrong with `count` records: "lie past the end of the disk" (or "lies" for one).
std::string RecordFaultText(RecordFault fault, std::int64_t count);
// One line for the run: "records 16-23 lie past the end of the disk (missing)".
std::string FaultyRecordsText(const FaultyRecords& run);
// The image list's mark after the attributes: "!" for a file with records missing or doubtful, else
// none (a deleted-data mark is named only in the tooltip).
std::string DamageMark(const std::vector<FaultyRecords>& faults);
// The tooltip's lines about the file's records, one per run; empty for a sound file.
std::string FileFaultsTip(const std::vector<FaultyRecords>& faults);
// What a copy of a damaged file says, naming it: "File 'A.BIN' was copied, but not whole:" and a line
// per damaged run.
std::string CopiedWithDamageText(const std::string& name, const std::vector<FaultyRecords>& faults);

}  // namespace morvane
