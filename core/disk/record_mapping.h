#pragma once
// Where each logical record of a disk's data area lies in its image file: one rule for every format,
// whatever its sector size, skew, boot area or header.
#include <cstdint>
#include <span>
#include <vector>

#include "core/formats/sides_layout.h"

namespace morvane {

struct RecordMapping {
    std::int64_t headerRecords = 0;   // records before track 0 (a header the format skips)
    std::int64_t bootRecords = 0;     // records from track 0 to the data area: reserved tracks or boot sectors
    std::int32_t recordsPerTrack = 0;  // SPT
    // Element s (1..recordsPerTrack): the record of its track (from 1) that holds logical record s of the
    // track, counted from the start of the track, boot records included; 0 for none. Element 0 unused.
    std::vector<std::int32_t> trackRecord;
    // Where each track (counted from track 0, boot tracks included) lies among the image's tracks.
    SidesLayout sidesLayout;

    // The 1-based record of the image that holds logical record sn of the data area (0 = the first).
    // A table entry of 0 gives a record below the track's first.
    std::int64_t RecordOf(std::int64_t sn) const {
        const std::int64_t at = bootRecords + sn;
        const std::int64_t track = PlaceOfTrack(sidesLayout, at / recordsPerTrack);
        return headerRecords + track * recordsPerTrack + trackRecord[static_cast<std::size_t>(at % recordsPerTrack) + 1];
    }
    // Whether each logical record of a track is the record of its own number and each track lies at
    // its own place: consecutive logical records are then consecutive records of the file, across
    // tracks too.
    bool KeepsOrder() const;
    // Whether every logical record of a track has a record of that track to itself.
    bool GivesEachRecordItsOwnPlace() const;
    bool operator==(const RecordMapping&) const = default;
};

// A disk of whole 128-byte sectors after `reservedTracks` tracks, with logical sector s of each track
// at record table[s] of the track (entries 1..spt).
RecordMapping TrackMapping(std::int32_t spt, std::int32_t reservedTracks, std::span<const std::int16_t> table);

// A format of physical sectors of `sectorBytes` bytes: logical sector k of a track (from 0) is
// physical sector sectorOrder[k] (from 0), its records in order inside it; the data area starts
// `bootSectors` physical sectors from track 0, after `headerBytes` bytes.
RecordMapping SectorMapping(std::int32_t sectorBytes, std::span<const std::int32_t> sectorOrder,
                            std::int64_t bootSectors, std::int64_t headerBytes);

}  // namespace morvane
