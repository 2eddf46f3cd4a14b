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

}  // namespace morvane
