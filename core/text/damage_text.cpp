/*
 * Words the record-fault texts. FileRecordsText names a run of records, RecordFaultText picks the
 * verb by count and the wording by fault, and FaultyRecordsText joins the two. The list mark, the
 * tooltip and the copy message are built from these, run by run.
 */
#include "core/text/damage_text.h"

namespace morvane {

std::string FileRecordsText(std::int64_t first, std::int64_t count) {
    if (count == 1) return "record " + std::to_string(first);
    // The last record is first + count - 1: first 16 and count 8 give "records 16-23".
    return "records " + std::to_string(first) + "-" + std::to_string(first + count - 1);
}

std::string RecordFaultText(RecordFault fault, std::int64_t count) {
    const bool one = count == 1;
    switch (fault) {
        case RecordFault::PastDiskEnd:
            return std::string(one ? "lies" : "lie") + " past the end of the disk (missing)";
        case RecordFault::PastImageEnd:
            return std::string(one ? "lies" : "lie") + " past the end of the image (missing)";
        case RecordFault::Missing:
            return std::string(one ? "lies on a sector" : "lie on sectors") + " the image holds no data for (missing)";
        case RecordFault::DataError:
            return std::string(one ? "was" : "were") + " read with a data error (doubtful)";
        case RecordFault::DeletedData:
            return std::string(one ? "lies on a sector" : "lie on sectors") + " marked as deleted data, read as data";
    }
    return {};
}

std::string FaultyRecordsText(const FaultyRecords& run) {
    return FileRecordsText(run.first, run.count) + " " + RecordFaultText(run.fault, run.count);
}

// The text is empty when HasDamage finds no damage in the runs.
std::string DamageMark(const std::vector<FaultyRecords>& faults) { return HasDamage(faults) ? "!" : ""; }

std::string FileFaultsTip(const std::vector<FaultyRecords>& faults) {
    std::string tip;
    for (const FaultyRecords& run : faults) {
        // Runs are joined by newlines, with none before the first or after the last; no runs gives
        // an empty tip.
        if (!tip.empty()) tip += '\n';
        tip += FaultyRecordsText(run);
    }
    return tip;
}

std::string CopiedWithDamageText(const std::string& name, const std::vector<FaultyRecords>& faults) {
    std::string text = "File '" + name + "' was copied, but not whole:";
    for (const FaultyRecords& run : faults)
        if (IsDamage(run.fault)) {
            text += '\n';
            text += FaultyRecordsText(run);
        }
    return text;
}

}  // namespace morvane
