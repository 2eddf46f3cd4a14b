#pragma once
// The one reading of a directory: its entries decoded once under the disk's rules into files, the label,
// password entries and the entries that are none of these, with the blocks each holds. The listing, the
// room a write takes, delete, rename, properties and the date stamps all work from it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/disk/date_stamps.h"
#include "core/disk/directory.h"
#include "core/disk/entry_kind.h"
#include "core/disk/open_disk.h"

namespace morvane {

// What the decoding of a directory depends on: the disk's rules, not its bytes.
struct DirectoryRules {
    std::int32_t DSM = 0;        // the last block number
    std::int32_t dirBlocks = 0;  // the blocks the directory takes, from block 0
    std::int32_t blockRecords = 0;
    UserAreas users{};
    bool reversedByteCount = false;  // byte 13 counts the unused bytes of the last record (isx)
};

DirectoryRules RulesOf(const OpenDisk& disk);

struct DecodedDirectory {
    // One file per user number and name (bit 7 of the name's bytes masked), in the order of each file's
    // first entry; each with its entries in directory order and its extents ascending.
    std::vector<ListedFile> files;
    std::vector<std::int32_t> freeEntries;      // 0xE5, ascending
    std::vector<std::int32_t> passwordEntries;  // CP/M 3: user byte 16-31
    // Entries that are no file, label, stamps or password: whatever another system keeps there.
    std::vector<std::int32_t> otherEntries;
    // Blocks that password and other entries name: never free for a write, though no file holds them.
    std::vector<std::int32_t> heldBlocks;  // ascending, each once
    std::optional<DiskLabel> label;

    // The file of exactly this name in this user area; null when none stands.
    const ListedFile* FileNamed(const std::string& name, int user) const;
    // The names in user area `user` a typed name finds (TypedNameFinds): each once, in directory order.
    std::vector<std::string> NamesAlike(const std::string& typed, int user) const;
};

DecodedDirectory DecodeDirectory(const Directory& directory, const DirectoryRules& rules);
// The open disk's directory as the image holds it now, decoded under the disk's rules.
inline DecodedDirectory DecodeOpenDisk(OpenDisk& disk) { return DecodeDirectory(Directory::Read(disk), RulesOf(disk)); }

// Which blocks are in use: "D" the directory's, "*" a file's or held, "." free; a block claimed twice
// is counted twice in `usedBlocks`.
struct BlockUse {
    std::string map;
    std::int64_t usedBlocks = 0;
    std::int64_t freeBytes = 0;
};
BlockUse BlockUseOf(const DecodedDirectory& decoded, const DirectoryRules& rules);

}  // namespace morvane
