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
    const auto first = std::find(changed_.begin(), changed_.end(), true);
    if (first == changed_.end()) return Status::Ok();
    const auto last = std::find(changed_.rbegin(), changed_.rend(), true).base();
    // Every record from the first changed one to the last goes out together: where the translation
    // keeps them in one run of the image file that is a single write, so a change of several records
    // (a replace of a file of several entries) is on disk whole or not at all when stopped.
    const auto from = static_cast<std::size_t>(first - changed_.begin());
    const auto to = static_cast<std::size_t>(last - changed_.begin());
    std::vector<std::int64_t> sectors;
    for (std::size_t r = from; r < to; ++r) sectors.push_back(static_cast<std::int64_t>(r));
    changed_.assign(changed_.size(), false);
    return WriteSectors(disk, sectors, bytes_.data() + from * kRecordBytes);
}

}  // namespace morvane
