#pragma once
// An operation's writes to a container taken as one: held in memory while the operation runs, and
// written into the container file in one replacement once it has succeeded. An operation that fails
// or stops midway leaves the container file as it was. Any other image is written as ever.
#include "core/platform/record_file.h"
#include "core/result.h"

namespace morvane {

class ContainerImageFile;

class HeldWrites {
public:
    explicit HeldWrites(RecordFile& image);
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;
    // Forgets the held writes unless Finish wrote them.
    ~HeldWrites();
    // Given how the operation's writes went: when well, writes the held ones into the container and
    // tells how that went; otherwise forgets them and passes `done` on.
    Status Finish(Status done);

private:
    ContainerImageFile* container_;
};

}  // namespace morvane
