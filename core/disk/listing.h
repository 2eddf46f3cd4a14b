#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/disk/date_stamps.h"
#include "core/disk/open_disk.h"
#include "core/platform/host_files.h"

namespace morvane {

// Keeps the open disk on the file now at imagePath: a file another program put there in place of
// the one opened is opened instead. When no file is there any more (or the new one cannot be
// opened) the image is closed and `gone` says why. Returns whether an image is open.
bool FollowImageFile(OpenDisk& disk, HostFiles& files);

inline constexpr char kDamagedBlock = '!';

// The directory of the open image as its lists show it: made by ListDirectory and kept by whoever shows
// it (the window until its next listing, a command for its one run), never by the disk.
struct Listing {
    // One file per user number and name, in the order of each file's first entry. An image row's item
    // data is its file's number, from 1.
    std::vector<ListedFile> files;
    // One character per block: "." free, "D" directory, "*" used, kDamagedBlock used and holding a
    // file's record that is missing or doubtful.
    std::string blockMap;
    std::optional<DiskLabel> label;  // the directory's label entry
    std::optional<std::int64_t> freeBytes;  // none: no directory was read (no image open)

    // The file numbered j (from 1); null for a number that names no file (a message row's -1).
    const ListedFile* FileNumbered(int j) const {
        return j >= 1 && j <= static_cast<int>(files.size()) ? &files[static_cast<std::size_t>(j - 1)] : nullptr;
    }
};

// Keeps the disk open on the file now at its path (FollowImageFile) and closes it when the file has
// shrunk below its layout, `gone` saying why. Returns whether an image is open.
bool KeepImageOpen(OpenDisk& disk, HostFiles& files);

// The listing of the open image as the file holds it now (KeepImageOpen first); an empty listing with
// no free bytes when no image is open.
Listing ListDirectory(OpenDisk& disk, HostFiles& files);

}  // namespace morvane
