#include "core/disk/listing.h"

#include <utility>

#include "core/disk/decoded_directory.h"

namespace morvane {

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

    const DirectoryRules rules = RulesOf(disk);
    DecodedDirectory decoded = DecodeDirectory(Directory::Read(disk), rules);
    BlockUse use = BlockUseOf(decoded, rules);
    disk.listedFiles = std::move(decoded.files);
    disk.label = std::move(decoded.label);
    disk.blockMap = std::move(use.map);
    disk.freeBytes = use.freeBytes;
}

}  // namespace morvane
