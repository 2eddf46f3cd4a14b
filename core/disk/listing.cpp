#include "core/disk/listing.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "core/disk/addressing.h"
#include "core/disk/directory_entry.h"
#include "core/text/host_text.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

// Orders a file's extents by extent number; equal numbers keep their directory order.
void SortExtents(std::vector<std::int32_t>& extents, Bytes& alloc) {
    std::vector<std::size_t> order(extents.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return extents[a] < extents[b]; });
    std::vector<std::int32_t> sortedExtents;
    Bytes sortedAlloc;
    for (std::size_t k : order) {
        sortedExtents.push_back(extents[k]);
        sortedAlloc.insert(sortedAlloc.end(), alloc.begin() + 16 * k, alloc.begin() + 16 * (k + 1));
    }
    extents = std::move(sortedExtents);
    alloc = std::move(sortedAlloc);
}

std::string RowText(const OpenDisk& disk, int j, const std::string& separator) {
    const std::int64_t records = disk.FileRecords[j];
    // The locale's separator may take several bytes (a narrow no-break space) but one column.
    const std::string bytes = FormatGrouped(records * kRecordBytes, separator);
    return PadRight(disk.FileNames[j], 14) + PadRight(SignedNumberText(records), 7) + "(" +
           PadLeft(bytes, 9 + bytes.size() - HostTextWidth(bytes)) + ")  " + AttributesText(disk.FileAttribs[j]);
}

}  // namespace

void ListDirectory(AppState& state) {
    OpenDisk& disk = state.disk;
    MainView& view = state.view;
    view.imageList.clear();
    if (!disk.IsOpen()) return;

    const std::int64_t blocks = std::int64_t{disk.DSM} + 1;
    const std::int64_t blockBytes = std::int64_t{disk.blockRecords} * kRecordBytes;
    const std::int64_t needed = std::int64_t{disk.OFF} * disk.SPT * kRecordBytes + blocks * blockBytes;
    if (needed > disk.imageFile->Length()) {
        view.imageList.push_back({"File '" + disk.imagePath + "' Not Big Enough", -1});
        disk.imageFile.reset();
        return;
    }

    // A type may claim more directory blocks than the disk has; the map holds DSM+1 blocks.
    const std::int64_t dirBlocks = std::clamp<std::int64_t>(disk.dirBlocks, 0, blocks);
    disk.blockMap.assign(static_cast<std::size_t>(blocks), '.');
    std::fill_n(disk.blockMap.begin(), dirBlocks, 'D');

    disk.FileCount = 0;
    disk.FileNames.assign(1, {});
    disk.FileExtents.assign(1, {});
    disk.FileAlloc.assign(1, {});
    disk.FileRecords.assign(1, 0);
    disk.FileAttribs.assign(1, 0);

    // Files are known by name alone: the same name under another user number joins the first file.
    std::unordered_map<std::string, int> indexOf;
    for (std::int32_t de = 0; de <= disk.DRM; ++de) {
        const DirEntry e = ReadDirEntry(disk, de);
        if (e[0] > 15) continue;  // free (0xE5) or not a file entry
        const std::string name = EntryName(e);
        const std::int32_t size = EntryRecords(e);
        const auto found = indexOf.find(name);
        if (found != indexOf.end()) {
            const int j = found->second;
            disk.FileExtents[j].push_back(ExtentNumber(e));
            disk.FileAlloc[j].insert(disk.FileAlloc[j].end(), e.begin() + 16, e.end());
            disk.FileRecords[j] = std::max(disk.FileRecords[j], size);
        } else {
            indexOf.emplace(name, ++disk.FileCount);
            disk.FileNames.push_back(name);
            disk.FileExtents.push_back({ExtentNumber(e)});
            disk.FileAlloc.emplace_back(e.begin() + 16, e.end());
            disk.FileRecords.push_back(size);
            disk.FileAttribs.push_back(EntryAttributes(e));
        }
    }

    std::int64_t used = 0;
    for (int j = 1; j <= disk.FileCount; ++j) {
        if (disk.FileExtents[j].size() > 1) SortExtents(disk.FileExtents[j], disk.FileAlloc[j]);
        for (std::int32_t b : AllocationBlocks(disk.DSM, disk.FileAlloc[j].data(), disk.FileAlloc[j].size())) {
            if (b <= 0 || b > disk.DSM) continue;
            disk.blockMap[static_cast<std::size_t>(b)] = '*';
            ++used;  // a block claimed twice counts twice
        }
        view.imageList.push_back({RowText(disk, j, state.thousandsSeparator), j, disk.FileNames[j]});
    }

    const std::int64_t freeBytes = (blocks - dirBlocks - used) * blockBytes;
    if (disk.FileCount == 0) view.imageList.push_back({"<No Files>", -1});
    view.statusLine = "Total Files =" + std::to_string(disk.FileCount) +
                      "  Free Space = " + FormatGrouped(freeBytes, state.thousandsSeparator);
}

}  // namespace morvane
