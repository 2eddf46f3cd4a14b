#pragma once
// Record addressing of the open image: the sector translation table, logical sector to record,
// whole blocks, and the block pointers of an allocation field.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/disk/open_disk.h"

namespace morvane {

// The Disk Parameter Block values a catalogue type gives the open disk.
struct DiskParameters {
    std::int32_t SPT, BSH, BLM, EXM, DSM, DRM, dirBlocks, CKS, OFF;
};

// Loads the values into a layout, derives blockRecords (2^BSH) and maps the records through the
// translation table of the skew (tableSkew).
void LoadDiskParameters(Layout& layout, const DiskParameters& p, std::int32_t skew);

// Maps a layout's records through the translation table of another skew (128-byte sectors).
void UseSkew(Layout& layout, std::int32_t skew);

// The mapping of a disk of the values' SPT and OFF read at a skew.
RecordMapping MappingAtSkew(std::int32_t spt, std::int32_t off, std::int32_t skew);

// A translation table: entry s (1..SPT) holds the physical sector of logical sector s; entry 0 is
// unused. Room for 256 sectors per track.
using SkewTable = std::array<std::int16_t, 257>;

// Clears entries 1..table.size()-1, then fills 1..spt with the physical sector of each logical sector.
void BuildSkewTable(std::span<std::int16_t> table, std::int32_t spt, std::int32_t skew);

// True when every logical sector of a track has a record of that track to itself. A skew above SPT
// can send two sectors to one record.
bool TableGivesEachSectorItsOwnRecord(const OpenDisk& disk);

// The 1-based record of the image that holds logical sector sn (0 = first sector of the data area).
inline std::int64_t RecordOfSector(const OpenDisk& disk, std::int64_t sn) { return disk.mapping.RecordOf(sn); }

// Logical sectors first..first+count-1 in logical order, 128 bytes each. The records they map to are
// read in as few calls as the translation allows: a run of whole tracks in one.
Bytes ReadSectors(OpenDisk& disk, std::int64_t first, std::int64_t count);
// As ReadSectors, into `out` (resized to count x 128 bytes), so a caller can keep one buffer.
void ReadSectorsInto(OpenDisk& disk, std::int64_t first, std::int64_t count, Bytes& out);

// Writes data (128 bytes per sector, in the order given) to the records of the logical sectors;
// records that follow each other in the file go in one call. Stops at the first failure. Nothing is
// written when a sector's record lies beyond the image's end: an image never grows.
Status WriteSectors(OpenDisk& disk, std::span<const std::int64_t> sectors, const std::uint8_t* data);

// Whether every record of block bn lies within the image. A type whose last track is cut short, read
// through a skew, places some sectors of that track beyond the image's end. `imageBytes`: the image's
// length, asked once by a caller that checks every block.
bool BlockInsideImage(const OpenDisk& disk, std::int64_t bn, std::int64_t imageBytes);

// Block bn: blockRecords x 128 bytes in logical record order.
Bytes ReadBlock(OpenDisk& disk, std::int64_t bn);

// The block numbers of an allocation field: 16-bit little-endian pairs when DSM > 255, else bytes.
// Zero slots are kept as 0; callers skip what they must.
std::vector<std::int32_t> AllocationBlocks(std::int32_t dsm, const std::uint8_t* bytes, std::size_t count);
// The same block numbers handed to `use` one by one, for a caller that needs no list of them.
template <class Use>
void ForEachAllocationBlock(std::int32_t dsm, const std::uint8_t* bytes, std::size_t count, Use use) {
    if (dsm > 255) {
        for (std::size_t k = 0; k + 1 < count; k += 2) use(static_cast<std::int32_t>(bytes[k] | (bytes[k + 1] << 8)));
    } else {
        for (std::size_t k = 0; k < count; ++k) use(static_cast<std::int32_t>(bytes[k]));
    }
}

}  // namespace morvane
