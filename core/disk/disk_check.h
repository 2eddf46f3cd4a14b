#pragma once
// Checking a disk's directory: what is wrong with its entries and between them, each finding naming
// the files concerned. Nothing is repaired.
#include <cstdint>
#include <string>
#include <vector>

#include "core/disk/directory.h"
#include "core/disk/entry_kind.h"
#include "core/disk/record_fault.h"

namespace morvane {

// What the check reads the directory by.
struct CheckedLayout {
    std::int32_t DSM = 0, DRM = 0;
    std::int32_t dirBlocks = 0;     // blocks 0..dirBlocks-1 hold the directory
    std::int32_t blockRecords = 0;  // 2^BSH
    std::int32_t EXM = 0;
    UserAreas users{};  // what byte 0 makes of an entry (KindOfEntry), as the listing reads it
    // A file in user area 16-31 is sound (P2DOS). Elsewhere it is listed, as cpmtools lists it, and its
    // user number is reported, as fsck.cpm reports it: CP/M 2.2 itself reads user areas 0-15 only.
    bool highUserFilesSound = false;
    bool labelEntries = false;  // a user byte of 0x20 is the disk's label (CP/M 3)
    bool stampEntries = false;  // a user byte of 0x21 holds date stamps (CP/M 3, P2DOS)
};

// The layout of the open disk. Its format's os says which entries other than files it keeps; a
// catalogue type says nothing, so a directory holding a CP/M 3 label or stamp entry reads as CP/M 3,
// password entries and all.
CheckedLayout CheckedLayoutOf(const OpenDisk& disk, const Directory& directory);

enum class Fault {
    UserNumber,        // value: the user byte
    HighUserArea,      // value: the user area, 16-31, of a file where the system reads 0-15
    NameCharacter,     // value: the position (0-10) of the first bad character of name and type
    ExtentNumber,      // value: the extent number S2 x 32 + EX
    RecordCount,       // value: the record count (RC)
    LastRecordBytes,   // value: byte 13
    BlockBeyondDisk,   // value: the block
    BlockInDirectory,  // value: the block
    SharedBlock,       // value: the block; files: every holder, one per pointer
    ExtentTwice,       // value: the extent number
    ExtentMissing,     // value: the extent number
    DamagedRecords,    // value: how many of the file's records; recordFault: what is wrong with them
};

// A file as its entry names it: the user byte and name and type with bit 7 cleared, blanks cut.
struct CheckedFile {
    int user = 0;
    std::string name;
    bool operator==(const CheckedFile&) const = default;
};

struct Finding {
    Fault fault;
    std::vector<CheckedFile> files;
    std::int64_t value = 0;
    std::int32_t entry = -1;  // the directory entry at fault; -1 for a finding between entries
    RecordFault recordFault = RecordFault::Missing;  // DamagedRecords only
    bool operator==(const Finding&) const = default;
};

// The findings over entries 0..DRM: first each entry's own (in directory order), then blocks held by
// several pointers (by block), then each file's extents (in the order of its first entry).
std::vector<Finding> CheckDirectoryEntries(const Directory& directory, const CheckedLayout& layout);

// The open disk's directory as the image holds it now, checked; then each file's records the image does
// not hold as sound data (past the end of the disk or the image, missing, read with a data error), one
// finding per file and fault.
std::vector<Finding> CheckDisk(OpenDisk& disk);

}  // namespace morvane
