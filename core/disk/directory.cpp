#include "core/disk/directory.h"

#include <algorithm>
#include <cstring>

#include "core/disk/addressing.h"

namespace morvane {

namespace {
constexpr std::int32_t kEntriesPerRecord = kRecordBytes / sizeof(DirEntry);
}  // namespace

Directory Directory::Read(OpenDisk& disk) {
    Directory directory;
    const std::int64_t entries = std::int64_t{disk.DRM} + 1;
    const std::int64_t records = entries > 0 ? (entries + kEntriesPerRecord - 1) / kEntriesPerRecord : 0;
    directory.bytes_ = ReadSectors(disk, 0, records);
    directory.count_ = static_cast<std::int32_t>(std::max<std::int64_t>(entries, 0));
    directory.changed_.assign(static_cast<std::size_t>(records), false);
    return directory;
}

DirEntry Directory::Entry(std::int32_t de) const {
    DirEntry entry;
    std::memcpy(entry.data(), bytes_.data() + static_cast<std::size_t>(de) * sizeof(DirEntry), sizeof(DirEntry));
    return entry;
}

void Directory::SetEntry(std::int32_t de, const DirEntry& entry) {
    std::memcpy(bytes_.data() + static_cast<std::size_t>(de) * sizeof(DirEntry), entry.data(), sizeof(DirEntry));
    changed_[static_cast<std::size_t>(de / kEntriesPerRecord)] = true;
}

Status Directory::WriteChanged(OpenDisk& disk) {
    std::vector<std::int64_t> sectors;
    Bytes data;
    for (std::size_t r = 0; r < changed_.size(); ++r) {
        if (!changed_[r]) continue;
        sectors.push_back(static_cast<std::int64_t>(r));
        const auto at = bytes_.begin() + static_cast<std::ptrdiff_t>(r * kRecordBytes);
        data.insert(data.end(), at, at + kRecordBytes);
    }
    changed_.assign(changed_.size(), false);
    return WriteSectors(disk, sectors, data.data());
}

}  // namespace morvane
