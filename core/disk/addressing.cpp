#include "core/disk/addressing.h"

#include <algorithm>

namespace morvane {

void BuildSkewTable(std::span<std::int16_t> table, std::int32_t spt, std::int32_t skew) {
    if (table.empty()) return;
    std::fill(table.begin() + 1, table.end(), std::int16_t{0});
    // The table cannot serve more sectors than it has entries.
    const std::int32_t count = std::min<std::int32_t>(spt, static_cast<std::int32_t>(table.size()) - 1);
    if (count < 1) return;
    std::int32_t candidate = 1;
    for (std::int32_t i = 1; i <= count;) {
        const auto placed = table.subspan(1, static_cast<std::size_t>(i - 1));
        if (std::find(placed.begin(), placed.end(), candidate) != placed.end()) {
            ++candidate;  // taken: try the next sector, without wrapping
            continue;
        }
        table[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(candidate);
        candidate += skew;
        if (candidate > spt) candidate -= spt;
        ++i;
    }
}

bool TableGivesEachSectorItsOwnRecord(const OpenDisk& disk) {
    if (disk.SPT < 1 || disk.SPT >= static_cast<std::int32_t>(disk.skewTable.size())) return false;
    std::vector<bool> taken(static_cast<std::size_t>(disk.SPT) + 1, false);
    for (std::int32_t s = 1; s <= disk.SPT; ++s) {
        const std::int32_t physical = disk.skewTable[static_cast<std::size_t>(s)];
        if (physical < 1 || physical > disk.SPT || taken[static_cast<std::size_t>(physical)]) return false;
        taken[static_cast<std::size_t>(physical)] = true;
    }
    return true;
}

std::int64_t RecordOfSector(const OpenDisk& disk, std::int64_t sn) {
    const std::int64_t sector = sn % disk.SPT + 1;
    const std::int64_t track = disk.OFF + sn / disk.SPT;
    return track * disk.SPT + disk.skewTable[static_cast<std::size_t>(sector)];
}

Bytes ReadBlock(OpenDisk& disk, std::int64_t bn) {
    Bytes block;
    block.reserve(static_cast<std::size_t>(disk.blockRecords) * kRecordBytes);
    std::int64_t sn = bn * disk.blockRecords;
    for (std::int32_t r = 0; r < disk.blockRecords; ++r, ++sn) {
        const Record record = disk.imageFile->ReadRecord(RecordOfSector(disk, sn));
        block.insert(block.end(), record.begin(), record.end());
    }
    return block;
}

std::vector<std::int32_t> AllocationBlocks(std::int32_t dsm, const std::uint8_t* bytes, std::size_t count) {
    std::vector<std::int32_t> blocks;
    if (dsm > 255) {
        for (std::size_t k = 0; k + 1 < count; k += 2) blocks.push_back(bytes[k] | (bytes[k + 1] << 8));
    } else {
        blocks.assign(bytes, bytes + count);
    }
    return blocks;
}

void LoadDiskParameters(OpenDisk& disk, const DiskParameters& p, std::int32_t skew) {
    disk.SPT = p.SPT;
    disk.BSH = p.BSH;
    disk.BLM = p.BLM;
    disk.EXM = p.EXM;
    disk.DSM = p.DSM;
    disk.DRM = p.DRM;
    disk.dirBlocks = p.dirBlocks;
    disk.CKS = p.CKS;
    disk.OFF = p.OFF;
    disk.blockRecords = std::int32_t{1} << p.BSH;
    BuildSkewTable(disk.skewTable, disk.SPT, skew);
}

}  // namespace morvane
