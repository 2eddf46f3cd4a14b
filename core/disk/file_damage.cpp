/*
 * Walks a file's records in the order a reader takes them (through its allocation blocks, skipping
 * empty pointers, up to its record count) and classifies each against the image's sector state.
 * The same walk feeds two results: runs of like faults by record index, and the distinct in-range
 * blocks that hold damage.
 */
#include "core/disk/file_damage.h"

#include <algorithm>
#include <optional>

#include "core/disk/addressing.h"

namespace morvane {

namespace {

// The fault of the disk's logical record sn, none when it is sound.
std::optional<RecordFault> FaultOfRecord(const OpenDisk& disk, std::int64_t sn, std::int64_t imageRecords) {
    const std::int64_t record = RecordOfSector(disk, sn);
    // Image records count from 1 up to the image's length in whole records; anything outside that
    // lies past the image's end.
    if (record < 1 || record > imageRecords) return RecordFault::PastImageEnd;
    switch (disk.imageFile->SectorDataOf(record)) {
        case SectorData::Sound:
            return std::nullopt;
        case SectorData::Deleted:
            return RecordFault::DeletedData;
        case SectorData::DataError:
            return RecordFault::DataError;
        case SectorData::Missing:
            return RecordFault::Missing;
    }
    return std::nullopt;
}

// Each of the file's records as the reader reads them (its blocks in order, a 0 skipped, up to its
// records), with its block and its fault.
template <typename Each>
void EachRecordOf(const OpenDisk& disk, const ListedFile& file, Each each) {
    if (!disk.IsOpen()) return;
    // The division drops a trailing partial record, so sectors reaching into it read as past the
    // image end.
    const std::int64_t imageRecords = disk.imageFile->Length() / kRecordBytes;
    std::int64_t remaining = std::max<std::int64_t>(file.records, 0), index = 0;
    for (const std::int32_t block : AllocationBlocks(disk.DSM, file.alloc.data(), file.alloc.size())) {
        // A pointer below 1 names no block and is skipped without advancing the index, so it opens
        // no gap in the file's records.
        if (block < 1) continue;
        for (std::int64_t r = 0; r < disk.blockRecords && remaining > 0; ++r, --remaining, ++index)
            each(index, block,
                 block > disk.DSM ? std::optional(RecordFault::PastDiskEnd)
                                  : FaultOfRecord(disk, std::int64_t{block} * disk.blockRecords + r, imageRecords));
    }
}

}  // namespace

std::vector<FaultyRecords> RecordFaultsOf(const OpenDisk& disk, const ListedFile& file) {
    std::vector<FaultyRecords> runs;
    EachRecordOf(disk, file, [&runs](std::int64_t index, std::int32_t, std::optional<RecordFault> fault) {
        if (!fault) return;
        // A run grows only when the fault matches and the index follows on: faults at 4, 5 and 7
        // give runs (4, 2) and (7, 1).
        if (!runs.empty() && runs.back().fault == *fault && runs.back().first + runs.back().count == index)
            ++runs.back().count;
        else
            runs.push_back({*fault, index, 1});
    });
    return runs;
}

std::vector<std::int32_t> DamagedBlocksOf(const OpenDisk& disk, const ListedFile& file) {
    std::vector<std::int32_t> blocks;
    EachRecordOf(disk, file, [&](std::int64_t, std::int32_t block, std::optional<RecordFault> fault) {
        // Comparing only with the last block pushed drops repeats from one block's consecutive
        // records; a block the file names again later is pushed again.
        if (fault && IsDamage(*fault) && block <= disk.DSM && (blocks.empty() || blocks.back() != block))
            blocks.push_back(block);
    });
    return blocks;
}

}  // namespace morvane
