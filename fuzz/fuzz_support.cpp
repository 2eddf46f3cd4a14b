/*
 * These functions build a fuzzed image in the in-memory host folder and open it the way the
 * application does. They also gather each listed file's contents, so harnesses can compare the
 * contents before and after an operation. The MemoryRecordFile returned is the one the host files
 * hand out, so the harness sees any write the session makes to the image.
 */
#include "fuzz_support.h"

#include <algorithm>

#include "core/disk/listing.h"
#include "core/disk/addressing.h"
#include "core/opening/open_image.h"
#include "core/session.h"

namespace morvane::fuzz {

std::shared_ptr<MemoryRecordFile> OpenFuzzedImage(FuzzState& fuzz, const DiskTypeInput& type, Bytes image) {
    const std::int64_t length = type.ImageLength(image.size());
    // The image is cut, or filled with 0xE5, to the length the type's length mode chose.
    image.resize(static_cast<std::size_t>(length), 0xE5);
    const std::string line = type.CatalogueLine(length);
    // The catalogue is replaced by this type's single line for this image length before it is
    // read.
    fuzz.files.files[std::string(kFolder) + kCatalogName] = Bytes(line.begin(), line.end());
    auto file = std::make_shared<MemoryRecordFile>(std::move(image));
    fuzz.files.images[std::string(kFolder) + kImageName] = file;
    fuzz.state.disk.viewingSkew = type.viewingSkew;
    ReadCatalogue(fuzz.state);
    OpenImage(fuzz.state, std::string(kFolder) + kImageName);
    return file;
}

std::map<std::pair<int, std::string>, Bytes> ListedContents(Session& state) {
    std::map<std::pair<int, std::string>, Bytes> contents;
    OpenDisk& disk = state.disk;
    if (!disk.IsOpen()) return contents;
    // This is DRM + 1 entries at four per record, rounded up. For example, DRM 63 gives (63 + 4) /
    // 4 = 16 records.
    const std::int64_t dirSectors = (std::int64_t{disk.DRM} + 4) / 4;
    // The directory area in blocks is the larger of dirBlocks and those records rounded up to
    // whole blocks. For example, 16 records at 8 per block give 2.
    const std::int64_t dirArea =
        std::max<std::int64_t>(disk.dirBlocks, (dirSectors + disk.blockRecords - 1) / disk.blockRecords);
    const Listing listing = ListDirectory(disk, state.files);
    for (const ListedFile& file : listing.files) {
        const std::vector<std::int32_t> blocks = AllocationBlocks(disk.DSM, file.alloc.data(), file.alloc.size());
        if (std::any_of(blocks.begin(), blocks.end(), [&](std::int32_t b) { return b >= 1 && b < dirArea; })) continue;
        Bytes& out = contents[{file.user, file.name}];
        std::int64_t remaining = file.records;
        for (std::int32_t b : blocks) {
            // Block numbers of 0 or past DSM are skipped, and reading stops once the file's
            // records are used up.
            if (b < 1 || b > disk.DSM) continue;
            if (remaining < 1) break;
            const Bytes block = ReadBlock(disk, b);
            // The last block contributes only the records still owed. For example, 20 records in
            // 8-record blocks give 8, then 8, then 4.
            const std::int64_t records = std::min<std::int64_t>(remaining, disk.blockRecords);
            out.insert(out.end(), block.begin(), block.begin() + records * kRecordBytes);
            remaining -= records;
        }
    }
    return contents;
}

}  // namespace morvane::fuzz
