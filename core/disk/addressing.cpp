/*
 * Maps an open disk's logical sectors to records of its image file, reads and writes sectors and
 * blocks through that mapping, and builds skew tables. Reads and writes take a single file call
 * for an unskewed table. Otherwise they sort each sector's record into file order and group the
 * records into runs, copying through a buffer wherever the file order and the caller's order
 * differ. LoadDiskParameters sets SPT and OFF before UseSkew, because the mapping is built from
 * those fields.
 */
#include "core/disk/addressing.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <string>
#include <utility>

namespace morvane {

// Fills entries 1 to SPT, leaving entry 0 untouched. For example, SPT 8 with skew 3 gives
// 1,4,7,2,5,8,3,6. SPT 4 with skew 2 wraps 5 to 1, which is taken, so it places 2 instead:
// 1,3,2,4.
void BuildSkewTable(std::span<std::int16_t> table, std::int32_t spt, std::int32_t skew) {
    if (table.empty()) return;
    std::fill(table.begin() + 1, table.end(), std::int16_t{0});
    // The table cannot serve more sectors than it has entries.
    const std::int32_t count = std::min<std::int32_t>(spt, static_cast<std::int32_t>(table.size()) - 1);
    if (count < 1) return;
    // Small values placed so far, so most lookups cost one step; others are looked up in the table.
    std::bitset<1024> placedSmall;
    const auto taken = [&](std::int32_t i, std::int32_t value) -> bool {
        if (value >= 0 && value < static_cast<std::int32_t>(placedSmall.size()))
            return placedSmall[static_cast<std::size_t>(value)];
        // Entries 1 to i-1 are exactly the values placed so far.
        const auto placed = table.subspan(1, static_cast<std::size_t>(i - 1));
        return std::find(placed.begin(), placed.end(), value) != placed.end();
    };
    std::int32_t candidate = 1;
    for (std::int32_t i = 1; i <= count;) {
        if (taken(i, candidate)) {
            ++candidate;  // taken: try the next sector, without wrapping
            continue;
        }
        const auto value = static_cast<std::int16_t>(candidate);
        table[static_cast<std::size_t>(i)] = value;
        if (value >= 0 && value < static_cast<std::int32_t>(placedSmall.size()))
            placedSmall[static_cast<std::size_t>(value)] = true;
        candidate += skew;
        // The candidate wraps by subtracting SPT once.
        if (candidate > spt) candidate -= spt;
        ++i;
    }
}

bool TableGivesEachSectorItsOwnRecord(const OpenDisk& disk) { return disk.mapping.GivesEachRecordItsOwnPlace(); }

namespace {

// The record of each sector with the sector's place in the caller's order, sorted by record. An
// unskewed disk gives them in order already.
std::vector<std::pair<std::int64_t, std::size_t>> RecordsInFileOrder(const OpenDisk& disk,
                                                                     std::span<const std::int64_t> sectors) {
    std::vector<std::pair<std::int64_t, std::size_t>> records(sectors.size());
    // The pairs sort by record, and each keeps its place in the caller's order.
    for (std::size_t k = 0; k < sectors.size(); ++k) records[k] = {RecordOfSector(disk, sectors[k]), k};
    if (!std::is_sorted(records.begin(), records.end())) std::sort(records.begin(), records.end());
    return records;
}

bool UnskewedTable(const OpenDisk& disk) { return disk.mapping.KeepsOrder(); }

// Whether records[from..to) follow each other in the file and in the caller's order alike: their
// bytes are then one piece on both sides.
bool OnePiece(const std::vector<std::pair<std::int64_t, std::size_t>>& records, std::size_t from, std::size_t to) {
    for (std::size_t k = from + 1; k < to; ++k)
        if (records[k].first != records[k - 1].first + 1 || records[k].second != records[k - 1].second + 1)
            return false;
    return true;
}

}  // namespace

Bytes ReadSectors(OpenDisk& disk, std::int64_t first, std::int64_t count) {
    Bytes out;
    ReadSectorsInto(disk, first, count, out);
    return out;
}

void ReadSectorsInto(OpenDisk& disk, std::int64_t first, std::int64_t count, Bytes& out) {
    // out always ends up count x 128 bytes; a count below 1 leaves it empty.
    out.resize(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)) * kRecordBytes);
    if (count < 1) return;
    // An unskewed table keeps the order, so all the records follow on from the first sector's
    // record.
    if (UnskewedTable(disk)) return disk.imageFile->ReadRecordsInto(RecordOfSector(disk, first), count, out.data());
    std::vector<std::int64_t> sectors(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < sectors.size(); ++k) sectors[k] = first + static_cast<std::int64_t>(k);
    const auto records = RecordsInFileOrder(disk, sectors);
    // Records a few apart (the rest of a skewed track) are read with the run and dropped: one call
    // costs more than a track of bytes.
    const std::int64_t gapAllowed = disk.mapping.recordsPerTrack;
    Bytes run;
    for (std::size_t from = 0; from < records.size();) {
        std::size_t to = from + 1;
        while (to < records.size() && records[to].first - records[to - 1].first <= gapAllowed) ++to;
        const std::int64_t firstRecord = records[from].first;
        const std::int64_t runRecords = records[to - 1].first - firstRecord + 1;
        if (OnePiece(records, from, to)) {
            // When file order and caller's order agree, the run is read straight into its place in
            // out.
            disk.imageFile->ReadRecordsInto(firstRecord, runRecords, out.data() + records[from].second * kRecordBytes);
        } else {
            // Otherwise the whole span is read into run and each record is copied to its sector's
            // place. For example, records 10 and 12 read 3 records and copy 2.
            run.resize(static_cast<std::size_t>(runRecords) * kRecordBytes);
            disk.imageFile->ReadRecordsInto(firstRecord, runRecords, run.data());
            for (std::size_t k = from; k < to; ++k)
                std::memcpy(out.data() + records[k].second * kRecordBytes,
                            run.data() + (records[k].first - firstRecord) * kRecordBytes, kRecordBytes);
        }
        from = to;
    }
}

bool BlockInsideImage(const OpenDisk& disk, std::int64_t bn, std::int64_t imageBytes) {
    // Only whole records count; a partial last record is left out.
    const std::int64_t records = imageBytes / kRecordBytes;
    const std::int64_t first = bn * disk.blockRecords;
    // The tracks that hold the block are whole within the image: so is every record of the block.
    const RecordMapping& m = disk.mapping;
    // This is a rounded-up division giving the track after the block's last record. For example,
    // 26 records per track, no boot records and block 0 of 8 records give 1.
    const std::int64_t endTrack = (m.bootRecords + first + disk.blockRecords + m.recordsPerTrack - 1) / m.recordsPerTrack;
    // With alternate sides, whole tracks inside the image prove the block fits without mapping
    // each sector.
    if (m.sidesLayout.sides == SidesOrder::Alternate && m.headerRecords + endTrack * m.recordsPerTrack <= records)
        return true;
    // Otherwise every sector is mapped; records are numbered from 1, so a record equal to the
    // count still fits.
    for (std::int64_t sn = first; sn < first + disk.blockRecords; ++sn)
        if (RecordOfSector(disk, sn) > records) return false;
    return true;
}

Status WriteSectors(OpenDisk& disk, std::span<const std::int64_t> sectors, const std::uint8_t* data) {
    if (sectors.empty()) return Status::Ok();
    const std::int64_t imageRecords = disk.imageFile->Length() / kRecordBytes;
    // Every record is checked before any write, so a misplaced sector leaves the image unchanged.
    for (std::int64_t sn : sectors)
        if (const std::int64_t record = RecordOfSector(disk, sn); record < 1 || record > imageRecords)
            return Status::Fail("Nothing was written: the disk type places record " + std::to_string(record) +
                                " beyond the end of the image (" + std::to_string(imageRecords) + " records)");
    // followOn holds when each sector is one more than the sector before it.
    const bool followOn = std::adjacent_find(sectors.begin(), sectors.end(), [](std::int64_t a, std::int64_t b) {
                              return b != a + 1;
                          }) == sectors.end();
    if (followOn && UnskewedTable(disk))
        return disk.imageFile->WriteRecords(RecordOfSector(disk, sectors.front()), data,
                                            static_cast<std::int64_t>(sectors.size()));
    const auto records = RecordsInFileOrder(disk, sectors);
    Bytes run;
    for (std::size_t from = 0; from < records.size();) {
        std::size_t to = from + 1;
        // Only records that follow each other: a write never touches a record it was not given.
        while (to < records.size() && records[to].first == records[to - 1].first + 1) ++to;
        const std::uint8_t* bytes = data + records[from].second * kRecordBytes;
        // When orders differ, the run's records are gathered into record order before the single
        // write.
        if (!OnePiece(records, from, to)) {
            run.resize((to - from) * kRecordBytes);
            for (std::size_t k = from; k < to; ++k)
                std::memcpy(run.data() + (k - from) * kRecordBytes, data + records[k].second * kRecordBytes,
                            kRecordBytes);
            bytes = run.data();
        }
        // The first failing write stops the loop, and earlier runs stay written.
        if (Status s = disk.imageFile->WriteRecords(records[from].first, bytes, static_cast<std::int64_t>(to - from));
            !s)
            return s;
        from = to;
    }
    return Status::Ok();
}

Bytes ReadBlock(OpenDisk& disk, std::int64_t bn) {
    // Block bn starts at sector bn x blockRecords.
    return ReadSectors(disk, bn * disk.blockRecords, disk.blockRecords);
}

std::vector<std::int32_t> AllocationBlocks(std::int32_t dsm, const std::uint8_t* bytes, std::size_t count) {
    std::vector<std::int32_t> blocks;
    // Past 255 blocks, block numbers take two bytes, so there are about half as many numbers as
    // bytes.
    blocks.reserve(dsm > 255 ? count / 2 : count);
    ForEachAllocationBlock(dsm, bytes, count, [&](std::int32_t b) { blocks.push_back(b); });
    return blocks;
}

void LoadDiskParameters(Layout& disk, const DiskParameters& p, std::int32_t skew) {
    disk.SPT = p.SPT;
    disk.BSH = p.BSH;
    disk.BLM = p.BLM;
    disk.EXM = p.EXM;
    disk.DSM = p.DSM;
    disk.DRM = p.DRM;
    disk.dirBlocks = p.dirBlocks;
    disk.CKS = p.CKS;
    disk.OFF = p.OFF;
    // For example, BSH 4 gives 16 records, which is 2048 bytes.
    disk.blockRecords = std::int32_t{1} << p.BSH;
    UseSkew(disk, skew);
}

RecordMapping MappingAtSkew(std::int32_t spt, std::int32_t off, std::int32_t skew) {
    // The table has SPT + 1 entries because it is used from 1 and entry 0 is left at 0; a negative
    // SPT leaves a single entry.
    std::vector<std::int16_t> table(static_cast<std::size_t>(std::max(spt, 0)) + 1, 0);
    BuildSkewTable(table, spt, skew);
    return TrackMapping(spt, off, table);
}

void UseSkew(Layout& disk, std::int32_t skew) {
    disk.mapping = MappingAtSkew(disk.SPT, disk.OFF, skew);
    // tableSkew records the skew the current mapping was built with.
    disk.tableSkew = skew;
}

}  // namespace morvane
