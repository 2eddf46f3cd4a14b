/*
 * Out-of-line parts of RecordMapping: two checks on its per-track table, and two builders of a
 * mapping, one from a table of 128-byte sectors and one from an order of larger physical sectors.
 */
#include "core/disk/record_mapping.h"

#include <algorithm>

#include "core/platform/record_file.h"

namespace morvane {

bool RecordMapping::KeepsOrder() const {
    // Only the Alternate sides order counts as every track lying at its own place; any other order
    // fails however the table reads.
    if (sidesLayout.sides != SidesOrder::Alternate) return false;
    // An empty track or a table with too few elements for recordsPerTrack fails here rather than
    // indexing past the table's end.
    if (recordsPerTrack < 1 || static_cast<std::size_t>(recordsPerTrack) >= trackRecord.size()) return false;
    for (std::int32_t s = 1; s <= recordsPerTrack; ++s)
        if (trackRecord[static_cast<std::size_t>(s)] != s) return false;
    return true;
}

bool RecordMapping::GivesEachRecordItsOwnPlace() const {
    if (recordsPerTrack < 1 || static_cast<std::size_t>(recordsPerTrack) >= trackRecord.size()) return false;
    // Indexed 1..recordsPerTrack; a table entry outside that range, or one already taken, fails:
    // entries 2,1,2 fail at the third, since 2 is taken.
    std::vector<bool> taken(static_cast<std::size_t>(recordsPerTrack) + 1, false);
    for (std::int32_t s = 1; s <= recordsPerTrack; ++s) {
        const std::int32_t r = trackRecord[static_cast<std::size_t>(s)];
        if (r < 1 || r > recordsPerTrack || taken[static_cast<std::size_t>(r)]) return false;
        taken[static_cast<std::size_t>(r)] = true;
    }
    return true;
}

RecordMapping TrackMapping(std::int32_t spt, std::int32_t reservedTracks, std::span<const std::int16_t> table) {
    RecordMapping mapping;
    mapping.recordsPerTrack = spt;
    mapping.bootRecords = std::int64_t{reservedTracks} * spt;
    // The table gets spt+1 elements whatever the given table's size; entries it does not supply
    // stay 0, and a negative spt leaves only the unused element 0.
    mapping.trackRecord.assign(static_cast<std::size_t>(std::max(spt, 0)) + 1, 0);
    for (std::size_t s = 1; s < mapping.trackRecord.size() && s < table.size(); ++s)
        mapping.trackRecord[s] = table[s];
    return mapping;
}

RecordMapping SectorMapping(std::int32_t sectorBytes, std::span<const std::int32_t> sectorOrder,
                            std::int64_t bootSectors, std::int64_t headerBytes) {
    // A sector smaller than a record still counts as one record. With 512-byte sectors perSector
    // is 4; for sectorOrder 0,2,1, logical sector 1, part 0 goes to element 5, value 2*4+0+1 = 9.
    const std::int32_t perSector = std::max(1, sectorBytes / kRecordBytes);
    const auto sectors = static_cast<std::int32_t>(sectorOrder.size());
    RecordMapping mapping;
    mapping.recordsPerTrack = sectors * perSector;
    mapping.bootRecords = bootSectors * perSector;
    mapping.headerRecords = headerBytes / kRecordBytes;
    mapping.trackRecord.assign(static_cast<std::size_t>(mapping.recordsPerTrack) + 1, 0);
    for (std::int32_t k = 0; k < sectors; ++k)
        for (std::int32_t part = 0; part < perSector; ++part)
            mapping.trackRecord[static_cast<std::size_t>(k * perSector + part) + 1] =
                sectorOrder[static_cast<std::size_t>(k)] * perSector + part + 1;
    return mapping;
}

}  // namespace morvane
