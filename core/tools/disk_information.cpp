/*
 * Builds the text of the disk information window in two steps. GatherDiskInformation copies what
 * it needs from the session and the listing into a DiskInformation. DiskInformationText then lays
 * that out with CR LF line ends. The block totals are counted from the map's characters and turned
 * into bytes using the block size in records.
 */
#include "core/tools/disk_information.h"

#include <algorithm>

#include "core/platform/record_file.h"
#include "core/text/host_text.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

constexpr const char* kLineEnd = "\r\n";
// The number of map characters on one line of the text.
constexpr std::size_t kBlocksPerMapLine = 64;

}  // namespace

DiskInformation GatherDiskInformation(const Session& state, const Listing& listing) {
    DiskInformation info;
    info.version = BuildVersion();
    info.catalogueFile = state.catalogue.path;
    info.hostFolder = state.hostFolder;
    info.userName = state.env.UserName();
    info.imageOpen = state.disk.IsOpen();
    info.blockMap = listing.blockMap;
    info.fileCount = static_cast<std::int64_t>(listing.files.size());
    info.blockRecords = state.disk.blockRecords;
    return info;
}

std::string DiskInformationText(const DiskInformation& info, const std::string& thousandsSeparator) {
    // SignedNumberText puts a blank before the major and build numbers but the minor has none: 2,
    // 1 and 37 give "Version: 2.1 (Build: 37)".
    std::string text = "Version:" + SignedNumberText(info.version.major) + "." + std::to_string(info.version.minor) +
                       " (Build:" + SignedNumberText(info.version.revision) + ")" + kLineEnd;
    text += "CPMDisks File: " + info.catalogueFile + kLineEnd;
    text += "Selected Path: " + info.hostFolder + kLineEnd;
    text += "User: " + info.userName + kLineEnd;
    // With no image open, the text ends after the four header lines, each with its line end.
    if (!info.imageOpen) return text;

    const std::string& map = info.blockMap;
    // The first line is there even for an empty map.
    std::size_t at = 0;
    do {
        // Each map line is preceded by a line end, so the first one follows the header's CR LF and
        // leaves an empty line. A 130-block map gives lines of 64, 64 and 2 characters.
        text += kLineEnd + map.substr(at, kBlocksPerMapLine);
        at += kBlocksPerMapLine;
    } while (at < map.size());
    text += kLineEnd;
    text += kLineEnd + std::string("Total Files =") + SignedNumberText(info.fileCount);
    text += kLineEnd;

    // Counts are 64-bit: a map can hold more blocks than 16-bit counters reach.
    const std::int64_t total = static_cast<std::int64_t>(map.size());
    // Every character other than "." counts as used, directory blocks included, so file blocks are
    // used minus dir.
    const std::int64_t used = total - std::count(map.begin(), map.end(), '.');
    const std::int64_t dir = std::count(map.begin(), map.end(), 'D');
    // Bytes per block are the block's records times the record size.
    const std::int64_t blockBytes = info.blockRecords * kRecordBytes;
    // The block count is right-aligned in 5 after its label and padded to 20; the bytes are
    // right-aligned in 10 display columns. A separator of three bytes turns "1,234,567" into 13
    // bytes of width 9, so it is padded to 14 bytes, one blank and 10 columns.
    const auto figures = [&](const char* blocksLabel, std::int64_t blocks, const char* bytesLabel) {
        const std::string bytes = FormatGrouped(blocks * blockBytes, thousandsSeparator);
        // A separator of several bytes (a narrow no-break space) still takes one column.
        return kLineEnd + PadRight(blocksLabel + PadLeft(SignedNumberText(blocks), 5), 20) + bytesLabel +
               PadLeft(bytes, 10 + bytes.size() - HostTextWidth(bytes));
    };
    // Order: directory, file, free, then total blocks, each with its bytes.
    text += figures(" Dir  Blocks =", dir, "   Dir  Bytes =");
    text += figures(" File Blocks =", used - dir, "   File Bytes =");
    text += figures(" Free Blocks =", total - used, "   Free Bytes =");
    text += figures("Total Blocks =", total, "  Total Bytes =");
    return text;
}

}  // namespace morvane
