/*
 * Keeps an OpenDisk attached to its image file and builds the Listing from it. ListDirectory first
 * calls KeepImageOpen, which calls FollowImageFile. Each check that fails resets imageFile and
 * records in `gone` why the image closed, and ImageListRows later shows that reason.
 */
#include "core/disk/listing.h"

#include <utility>

#include "core/containers/container_image.h"
#include "core/disk/decoded_directory.h"
#include "core/disk/file_damage.h"

namespace morvane {

bool FollowImageFile(OpenDisk& disk, HostFiles& files) {
    if (!disk.IsOpen()) return false;
    // AtPath reports whether the file at the path is still the one that was opened, has gone, or
    // has been replaced.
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
    // A replaced file is reopened as plain records. When the old one was a ContainerImageFile, the
    // new bytes are unpacked again with the same containerNamed. A failure at either step closes
    // the image as Unreadable, keeping the error text.
    auto reopened = files.OpenRecords(disk.imagePath);
    // A container is read again as a container: its disk, not its bytes.
    if (reopened && dynamic_cast<const ContainerImageFile*>(disk.imageFile.get()))
        reopened = DiskInContainer(disk.imagePath, std::move(*reopened), &files, disk.containerNamed);
    if (!reopened) {
        disk.gone = ImageGone{ImageGone::Unreadable, reopened.error()};
        disk.imageFile.reset();
        return false;
    }
    disk.imageFile = std::move(*reopened);
    return true;
}

bool KeepImageOpen(OpenDisk& disk, HostFiles& files) {
    if (!disk.IsOpen()) return false;  // a closed disk keeps the reason it closed
    // Clears any earlier reason first, so a disk that stays open carries none.
    disk.gone.reset();
    if (!FollowImageFile(disk, files)) return false;
    // The arithmetic is done in 64 bits, so DSM+1 blocks times the block bytes cannot overflow
    // int32. For example, DSM 242 and blockRecords 8 need 243×8 records after the header and boot
    // records.
    const std::int64_t blocks = std::int64_t{disk.DSM} + 1;
    const std::int64_t blockBytes = std::int64_t{disk.blockRecords} * kRecordBytes;
    // The header and boot area the mapping skips, then the blocks.
    const std::int64_t needed =
        (disk.mapping.headerRecords + disk.mapping.bootRecords) * kRecordBytes + blocks * blockBytes;
    if (needed > disk.imageFile->Length()) {
        disk.gone = ImageGone{ImageGone::TooShort};
        disk.imageFile.reset();
        return false;
    }
    return true;
}

Listing ListDirectory(OpenDisk& disk, HostFiles& files) {
    if (!KeepImageOpen(disk, files)) return {};
    const DirectoryRules rules = RulesOf(disk);
    DecodedDirectory decoded = DecodeDirectory(Directory::Read(disk), rules);
    // The block map comes from the directory alone; damaged blocks are marked in it afterwards.
    BlockUse use = BlockUseOf(decoded, rules);
    for (ListedFile& file : decoded.files) {
        file.faults = RecordFaultsOf(disk, file);
        if (!HasDamage(file.faults)) continue;
        // Only files with damage are checked for blocks. Block numbers outside the map are
        // skipped, so a bad entry cannot write past the map.
        for (const std::int32_t block : DamagedBlocksOf(disk, file))
            if (block >= 0 && static_cast<std::size_t>(block) < use.map.size())
                use.map[static_cast<std::size_t>(block)] = kDamagedBlock;
    }
    // freeBytes is present here, which tells StatusLineText that a directory was read.
    return {std::move(decoded.files), std::move(use.map), std::move(decoded.label), use.freeBytes};
}

}  // namespace morvane
