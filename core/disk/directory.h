#pragma once
// The directory entries 0..DRM of the open image, read in one pass and written back by record.
#include <cstdint>
#include <string>
#include <vector>

#include "core/disk/directory_entry.h"
#include "core/result.h"

namespace morvane {

class Directory {
public:
    // The entries as the image holds them now.
    static Directory Read(OpenDisk& disk);

    std::int32_t Count() const { return count_; }
    DirEntry Entry(std::int32_t de) const;
    // Changes the entry here; the image sees it at WriteChanged.
    void SetEntry(std::int32_t de, const DirEntry& entry);
    // Writes the records from the first holding a changed entry to the last (the other entries as
    // read), then forgets the changes.
    Status WriteChanged(OpenDisk& disk);

private:
    Bytes bytes_;                // whole directory records, entries in order
    std::vector<bool> changed_;  // per record
    std::int32_t count_ = 0;     // DRM + 1
};

// The entries of the file `name` (as EntryName gives it, byte for byte) in user area `user`: every
// extent, in directory order. The same name in another user area, or in another case, is another file.
std::vector<std::int32_t> EntriesOfFile(const Directory& directory, const std::string& name, int user);
// The names (as EntryName gives them) in user area `user` that are `name` but for case, `name`
// itself among them when it stands: each once, in directory order.
std::vector<std::string> NamesAlikeInUserArea(const Directory& directory, const std::string& name, int user);

}  // namespace morvane
