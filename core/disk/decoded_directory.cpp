/*
 * Turns raw directory entries into the decoded directory: one pass sorts each entry by kind and
 * gathers file entries into one ListedFile per user and name. Blocks named by password and unknown
 * entries are pooled as held blocks. BlockUseOf then builds the block map from files, held blocks
 * and the directory's own blocks.
 */
#include "core/disk/decoded_directory.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "core/disk/addressing.h"
#include "core/disk/directory_entry.h"

namespace morvane {

namespace {

// Orders a file's extents by extent number; equal numbers keep their directory order.
void SortExtents(std::vector<std::int32_t>& extents, Bytes& alloc) {
    // Sorts an index list rather than the extents themselves, so each 16-byte allocation field can
    // follow its extent.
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

// Decoding then depends only on these values, not on the open image.
DirectoryRules RulesOf(const OpenDisk& disk) {
    return {disk.DSM, disk.dirBlocks, disk.blockRecords, UserAreasOf(disk), disk.reversedByteCount};
}

DecodedDirectory DecodeDirectory(const Directory& directory, const DirectoryRules& rules) {
    DecodedDirectory decoded;
    decoded.files.reserve(static_cast<std::size_t>(directory.Count()));
    // A file is its user number and its name: the same name in another user area is another file.
    // The key is the user number's byte, then the name.
    std::unordered_map<std::string, std::size_t> indexOf;
    indexOf.reserve(static_cast<std::size_t>(directory.Count()));
    std::vector<std::int32_t> lowestExtent;  // per file: the lowest extent number seen
    Bytes heldAlloc;  // the pointer bytes of entries that are no file but keep their blocks from writes
    for (std::int32_t de = 0; de < directory.Count(); ++de) {
        const DirEntry e = directory.Entry(de);
        const EntryKind kind = KindOfEntry(e[0], rules.users);
        switch (kind) {
            case EntryKind::Free:
                decoded.freeEntries.push_back(de);
                continue;
            case EntryKind::Label:
                if (!decoded.label) {
                    std::string name = EntryName(e);
                    // EntryName ends in a point when the type is blank, so the label keeps only
                    // its name.
                    if (!name.empty() && name.back() == '.') name.pop_back();  // no type
                    // Byte 12 is the label's mode byte; only the first label entry counts.
                    decoded.label = DiskLabel{name, e[12]};
                }
                continue;
            case EntryKind::Stamps:
                continue;
            case EntryKind::Password:
                decoded.passwordEntries.push_back(de);
                // Bytes 16..31, the allocation field, keep these blocks out of a write's free
                // room.
                heldAlloc.insert(heldAlloc.end(), e.begin() + 16, e.end());
                continue;
            case EntryKind::Unknown:
                decoded.otherEntries.push_back(de);
                heldAlloc.insert(heldAlloc.end(), e.begin() + 16, e.end());
                continue;
            case EntryKind::File:
                break;
        }
        const int user = e[0];
        const std::string name = EntryName(e);
        const std::int32_t size = EntryRecords(e);
        // The user byte as one char before the name keeps user 0 and user 1 apart when the name is
        // the same.
        const auto [found, added] = indexOf.try_emplace(static_cast<char>(user) + name, decoded.files.size());
        if (added) {
            ListedFile file;
            file.name = name;
            file.user = user;
            file.extents = {ExtentNumber(e)};
            file.alloc = Bytes(e.begin() + 16, e.end());
            file.records = size;
            file.attributes = EntryAttributes(e);
            file.lastRecordBytes = LastRecordBytesOf(e[13], rules.reversedByteCount);
            file.stamps = EntryStamps(directory, de);
            file.entries = {de};
            decoded.files.push_back(std::move(file));
            // Tracks the lowest extent per file, in step with decoded.files, so later entries can
            // see whether they come first.
            lowestExtent.push_back(ExtentNumber(e));
            continue;
        }
        ListedFile& file = decoded.files[found->second];
        // A file's stamps are those of its first extent's entry.
        if (ExtentNumber(e) < lowestExtent[found->second]) {
            lowestExtent[found->second] = ExtentNumber(e);
            file.stamps = EntryStamps(directory, de);
        }
        file.extents.push_back(ExtentNumber(e));
        file.alloc.insert(file.alloc.end(), e.begin() + 16, e.end());
        file.entries.push_back(de);
        // The file's size is that of the entry with most records, and its last-record byte count
        // comes from the same entry.
        if (size > file.records) {
            file.records = size;
            file.lastRecordBytes = LastRecordBytesOf(e[13], rules.reversedByteCount);
        }
    }
    // One extent needs no sort; entries stay in directory order either way.
    for (ListedFile& file : decoded.files)
        if (file.extents.size() > 1) SortExtents(file.extents, file.alloc);
    ForEachAllocationBlock(rules.DSM, heldAlloc.data(), heldAlloc.size(), [&](std::int32_t b) {
        // Zero slots and numbers above DSM are dropped before the sort and dedupe below.
        if (b > 0 && b <= rules.DSM) decoded.heldBlocks.push_back(b);
    });
    std::sort(decoded.heldBlocks.begin(), decoded.heldBlocks.end());
    decoded.heldBlocks.erase(std::unique(decoded.heldBlocks.begin(), decoded.heldBlocks.end()),
                             decoded.heldBlocks.end());
    return decoded;
}

// A linear, case-sensitive match; the first file found is returned.
const ListedFile* DecodedDirectory::FileNamed(const std::string& name, int user) const {
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const ListedFile& file) { return file.user == user && file.name == name; });
    return found == files.end() ? nullptr : &*found;
}

std::vector<std::string> DecodedDirectory::NamesAlike(const std::string& typed, int user) const {
    std::vector<std::string> names;
    for (const ListedFile& file : files)
        if (file.user == user && TypedNameFinds(typed, file.name)) names.push_back(file.name);
    return names;
}

BlockUse BlockUseOf(const DecodedDirectory& decoded, const DirectoryRules& rules) {
    const std::int64_t blocks = std::int64_t{rules.DSM} + 1;
    const std::int64_t blockBytes = std::int64_t{rules.blockRecords} * kRecordBytes;
    // A type may claim more directory blocks than the disk has; the map holds DSM+1 blocks.
    const std::int64_t dirBlocks = std::clamp<std::int64_t>(rules.dirBlocks, 0, blocks);
    BlockUse use;
    // One character per block 0..DSM; a negative count gives an empty map.
    use.map.assign(static_cast<std::size_t>(std::max<std::int64_t>(blocks, 0)), '.');
    std::fill_n(use.map.begin(), dirBlocks, 'D');
    for (const ListedFile& file : decoded.files)
        ForEachAllocationBlock(rules.DSM, file.alloc.data(), file.alloc.size(), [&](std::int32_t b) {
            if (b <= 0 || b > rules.DSM) return;
            // A file block inside the directory's blocks overwrites its 'D' and is counted as
            // well.
            use.map[static_cast<std::size_t>(b)] = '*';
            ++use.usedBlocks;  // a block claimed twice counts twice
        });
    // Counted once, and only where no file or the directory has them: such bytes may be a password.
    for (const std::int32_t b : decoded.heldBlocks) {
        if (use.map[static_cast<std::size_t>(b)] != '.') continue;
        use.map[static_cast<std::size_t>(b)] = '*';
        ++use.usedBlocks;
    }
    // With DSM 242, 2 directory blocks, 8 records per block and 10 used blocks: (243 - 2 - 10) *
    // 1024 = 236544 free bytes.
    use.freeBytes = (blocks - dirBlocks - use.usedBlocks) * blockBytes;
    return use;
}

}  // namespace morvane
