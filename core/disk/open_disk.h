#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/record_file.h"

namespace morvane {

// The open-disk state: one per program. The DPB values keep those of the last image opened;
// only imageFile tells whether an image is open.
struct OpenDisk {
    std::string hostFolder;                 // always ends with the host's path separator
    std::string imageName;                  // file name of the open image
    std::string imagePath;                  // hostFolder + imageName
    std::unique_ptr<RecordFile> imageFile;  // null: no image open
    bool IsOpen() const { return imageFile != nullptr; }

    std::int32_t SPT = 0, BSH = 0, BLM = 0, EXM = 0, DSM = 0, DRM = 0;
    std::int32_t dirBlocks = 0, CKS = 0, OFF = 0;
    std::int32_t blockRecords = 0;  // 2^BSH
    std::int16_t viewingSkew = 0;
    std::array<std::int16_t, 257> skewTable{};  // entries 1..SPT: physical sector of logical sector s

    // The listing, rebuilt from the image after every change. Files are numbered from 1;
    // element 0 of each vector is unused.
    int FileCount = 0;
    std::vector<std::string> FileNames;
    std::vector<std::vector<std::int32_t>> FileExtents;  // extent numbers (S2 x 32 + EX), ascending
    std::vector<Bytes> FileAlloc;                        // 16 allocation bytes per extent, same order
    std::vector<std::int32_t> FileRecords;
    std::vector<std::uint16_t> FileAttribs;
    std::string blockMap;  // one character per block: "." free, "D" directory, "*" used
};

}  // namespace morvane
