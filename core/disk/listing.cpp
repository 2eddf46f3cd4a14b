#include "core/disk/listing.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/disk/addressing.h"
#include "core/disk/date_stamps.h"
#include "core/disk/directory.h"
#include "core/disk/directory_entry.h"
#include "core/disk/entry_kind.h"

namespace morvane {

namespace {

// Orders a file's extents by extent number; equal numbers keep their directory order.
void SortExtents(std::vector<std::int32_t>& extents, Bytes& alloc) {
    std::vector<std::size_t> order(extents.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return extents[a] < extents[b]; });
    std::vector<std::int32_t> sortedExtents;
    Bytes sortedAlloc;
    for (std::size_t k : order) {
        sortedExtents.push_back(extents[k]);
        sortedAlloc.insert(sortedAlloc.end(), alloc.begin() + 16 * k, alloc.begin() + 16 * (k + 1));
    }
    extents = std::move(sortedExtents);
    alloc = std::move(sortedAlloc);
}

}  // namespace

bool FollowImageFile(OpenDisk& disk, HostFiles& files) {
    if (!disk.IsOpen()) return false;
    switch (disk.imageFile->AtPath()) {
        case FileAtPath::Same:
            return true;
        case FileAtPath::Gone:
            disk.gone = ImageGone{ImageGone::Missing};
            disk.imageFile.reset();
            return false;
        case FileAtPath::Replaced:
            break;
    }
    auto reopened = files.OpenRecords(disk.imagePath);
    if (!reopened) {
        disk.gone = ImageGone{ImageGone::Unreadable, reopened.error()};
        disk.imageFile.reset();
        return false;
    }
    disk.imageFile = std::move(*reopened);
    return true;
}

void ListDirectory(OpenDisk& disk, HostFiles& files) {
    disk.gone.reset();
    if (!FollowImageFile(disk, files)) return;

    const std::int64_t blocks = std::int64_t{disk.DSM} + 1;
    const std::int64_t blockBytes = std::int64_t{disk.blockRecords} * kRecordBytes;
    // The header and boot area the mapping skips, then the blocks.
    const std::int64_t needed =
        (disk.mapping.headerRecords + disk.mapping.bootRecords) * kRecordBytes + blocks * blockBytes;
    if (needed > disk.imageFile->Length()) {
        disk.gone = ImageGone{ImageGone::TooShort};
        disk.imageFile.reset();
        return;
    }

    // A type may claim more directory blocks than the disk has; the map holds DSM+1 blocks.
    const std::int64_t dirBlocks = std::clamp<std::int64_t>(disk.dirBlocks, 0, blocks);
    disk.blockMap.assign(static_cast<std::size_t>(blocks), '.');
    std::fill_n(disk.blockMap.begin(), dirBlocks, 'D');

    disk.listedFiles.clear();
    const Directory directory = Directory::Read(disk);
    disk.listedFiles.reserve(static_cast<std::size_t>(directory.Count()));
    // A file is its user number and its name: the same name in another user area is another file.
    // The key is the user number's byte, then the name.
    std::unordered_map<std::string, std::size_t> indexOf;
    indexOf.reserve(static_cast<std::size_t>(directory.Count()));
    disk.label = ReadDiskLabel(directory);
    std::vector<std::int32_t> lowestExtent;  // per listed file: the lowest extent number seen
    const UserAreas areas = UserAreasOf(disk);
    Bytes heldAlloc;  // the pointer bytes of entries that are no file but keep their blocks from writes
    for (std::int32_t de = 0; de < directory.Count(); ++de) {
        const DirEntry e = directory.Entry(de);
        const EntryKind kind = KindOfEntry(e[0], areas);
        if (kind != EntryKind::File) {
            if (HoldsBlocks(kind)) heldAlloc.insert(heldAlloc.end(), e.begin() + 16, e.end());
            continue;
        }
        const int user = e[0];
        const std::string name = EntryName(e);
        const std::int32_t size = EntryRecords(e);
        const auto [found, added] = indexOf.try_emplace(static_cast<char>(user) + name, disk.listedFiles.size());
        if (added) {
            disk.listedFiles.push_back({name,
                                        user,
                                        {ExtentNumber(e)},
                                        Bytes(e.begin() + 16, e.end()),
                                        size,
                                        EntryAttributes(e),
                                        LastRecordBytesOf(e[13], disk.reversedByteCount),
                                        EntryStamps(directory, de)});
            lowestExtent.push_back(ExtentNumber(e));
        } else {
            ListedFile& file = disk.listedFiles[found->second];
            // A file's stamps are those of its first extent's entry.
            if (ExtentNumber(e) < lowestExtent[found->second]) {
                lowestExtent[found->second] = ExtentNumber(e);
                file.stamps = EntryStamps(directory, de);
            }
            file.extents.push_back(ExtentNumber(e));
            file.alloc.insert(file.alloc.end(), e.begin() + 16, e.end());
            if (size > file.records) {
                file.records = size;
                file.lastRecordBytes = LastRecordBytesOf(e[13], disk.reversedByteCount);
            }
        }
    }

    std::int64_t used = 0;
    for (std::size_t k = 0; k < disk.listedFiles.size(); ++k) {
        ListedFile& file = disk.listedFiles[k];
        if (file.extents.size() > 1) SortExtents(file.extents, file.alloc);
        ForEachAllocationBlock(disk.DSM, file.alloc.data(), file.alloc.size(), [&](std::int32_t b) {
            if (b <= 0 || b > disk.DSM) return;
            disk.blockMap[static_cast<std::size_t>(b)] = '*';
            ++used;  // a block claimed twice counts twice
        });
    }
    // Counted once, and only where no file or the directory has them: such bytes may be a password.
    ForEachAllocationBlock(disk.DSM, heldAlloc.data(), heldAlloc.size(), [&](std::int32_t b) {
        if (b <= 0 || b > disk.DSM || disk.blockMap[static_cast<std::size_t>(b)] != '.') return;
        disk.blockMap[static_cast<std::size_t>(b)] = '*';
        ++used;
    });
    disk.freeBytes = (blocks - dirBlocks - used) * blockBytes;
}

}  // namespace morvane
