#pragma once
// What byte 0 of a directory entry makes of the entry on a disk: the one rule the listing, the writes
// and the check read the directory by.
#include <cstdint>
#include <optional>
#include <string>

#include "core/disk/open_disk.h"
#include "core/formats/disk_format.h"

namespace morvane {

enum class EntryKind {
    Free,      // 0xE5
    File,      // a file in one of the disk's user areas
    Password,  // CP/M 3: 16 + the user area of the file the entry guards
    Label,     // 0x20
    Stamps,    // 0x21
    Unknown,   // anything else: no file, yet the bytes where pointers would be may name blocks in use
};

// The user bytes a disk gives its files and its password entries.
struct UserAreas {
    int last = 15;           // files stand in user areas 0..last
    bool passwords = false;  // a user byte of 16-31 is a password entry (CP/M 3)
    bool operator==(const UserAreas&) const = default;
};

// A format's user areas, as cpmtools reads them: 0-31, except isx (0-15) and CP/M 3 (0-15, with
// password entries at 16-31). A catalogue type (no format) keeps 0-15.
UserAreas UserAreasOf(const std::optional<DiskFormat>& format);
inline UserAreas UserAreasOf(const OpenDisk& disk) { return UserAreasOf(disk.format); }

// The refusal of a user area beyond `areas.last`.
std::string UserAreaBeyondText(int user, const UserAreas& areas);

EntryKind KindOfEntry(std::uint8_t userByte, const UserAreas& areas);

// No write may take a block that such an entry's pointer bytes name: whatever a system keeps there may
// be a file to another reader.
inline bool HoldsBlocks(EntryKind kind) {
    return kind == EntryKind::File || kind == EntryKind::Password || kind == EntryKind::Unknown;
}

}  // namespace morvane
