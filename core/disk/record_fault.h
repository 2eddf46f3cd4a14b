#pragma once
// Which of a file's records the image cannot give as the disk held them: records past the end of the
// disk or of the image, on sectors a container lacks or holds with a data error; and those on
// deleted-data sectors, which are read as data and only noted.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvane {

enum class RecordFault { PastDiskEnd, PastImageEnd, Missing, DataError, DeletedData };

// A run of a file's records (numbered from 0 in the file) with one fault.
struct FaultyRecords {
    RecordFault fault = RecordFault::Missing;
    std::int64_t first = 0, count = 0;
    bool operator==(const FaultyRecords&) const = default;
};

// A run's records are lost (missing) or doubtful (a data error's bytes); a deleted-data mark is neither.
inline bool IsDamage(RecordFault fault) { return fault != RecordFault::DeletedData; }
inline bool IsMissing(RecordFault fault) { return IsDamage(fault) && fault != RecordFault::DataError; }
inline bool HasDamage(const std::vector<FaultyRecords>& faults) {
    return std::any_of(faults.begin(), faults.end(), [](const FaultyRecords& f) { return IsDamage(f.fault); });
}

}  // namespace morvane
