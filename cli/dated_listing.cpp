/*
 * Builds the text of ls --dates. Files are sorted by user area and then by lower-cased name, and
 * each area opens with a heading. Each row shows the name and type padded to fixed widths, the
 * kilobytes its blocks take, its record count, its R and S flags and its stamps. The totals add up
 * the rows' kilobytes and count free blocks from the listing's block map.
 */
#include "cli/dated_listing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "core/disk/addressing.h"
#include "core/disk/directory_entry.h"
#include "core/text/cp437.h"
#include "core/text/stamp_text.h"
#include "core/text/strings.h"

namespace morvane::cli {

namespace {

constexpr const char* kHeading =
    "     Name    Bytes   Recs  Attr     update             create\n"
    "------------ ------ ------ ---- -----------------  -----------------\n";

struct SplitName {
    std::string name, type;
};

// A listed name "NAME.TYP" (or "NAME." with no type) in its two parts.
SplitName Split(const std::string& listed) {
    // The split is made at the last point, so "A.B.C" gives the name "A.B" and the type "C".
    const std::size_t point = listed.rfind('.');
    if (point == std::string::npos) return {listed, {}};
    return {listed.substr(0, point), listed.substr(point + 1)};
}

// Files sort by their names as a host spells them: lower case, the type after a point when there is one.
std::string SortKey(const ListedFile& file) {
    const SplitName parts = Split(file.name);
    // "FOO." becomes "foo" and "FOO.TXT" becomes "foo.txt", so a file without a type sorts before
    // its namesakes that have one.
    std::string key = parts.name + (parts.type.empty() ? "" : "." + parts.type);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

std::int64_t FileBlocks(const ListedFile& file, std::int32_t DSM) {
    std::int64_t blocks = 0;
    ForEachAllocationBlock(DSM, file.alloc.data(), file.alloc.size(), [&](std::int32_t b) {
        // Block 0 and numbers above DSM are not counted.
        if (b > 0 && b <= DSM) ++blocks;
    });
    return blocks;
}

std::string Row(const ListedFile& file, std::int64_t kilobytes, FirstStamp first) {
    const SplitName parts = Split(file.name);
    char numbers[40];
    // Records are the exact length divided by kRecordBytes, rounded down. Kilobytes come from
    // whole blocks, so a one-byte file on a disk with 4 KB blocks shows 4K.
    std::snprintf(numbers, sizeof numbers, " %5lldK %6lld ", static_cast<long long>(kilobytes),
                  static_cast<long long>(file.ExactLength() / kRecordBytes));
    // The name is padded to 8 and the type to 3 before conversion, so the columns line up.
    std::string row = Cp437ToUtf8(PadRight(parts.name, 8) + "." + PadRight(parts.type, 3)) + numbers;
    row += (file.attributes & kReadOnlyAttribute) ? 'R' : ' ';
    row += (file.attributes & kSystemAttribute) ? 'S' : ' ';
    row += ' ';
    if (file.stamps) {
        row += "  " + StampText(file.stamps->update);
        // The second stamp is shown only when the label says the first stamp records creation.
        if (first == FirstStamp::Create) row += "  " + StampText(file.stamps->first);
    }
    return row + "\n";
}

}  // namespace

std::string DatedListingText(const OpenDisk& disk, const Listing& listing,
                             const std::optional<DiskLabel>& label) {
    if (listing.files.empty()) return "No files found\n";
    std::vector<const ListedFile*> files;
    for (const ListedFile& file : listing.files) files.push_back(&file);
    // Sorting pointers leaves the listing untouched, and the stable sort keeps entries with equal
    // keys in listing order.
    std::stable_sort(files.begin(), files.end(), [](const ListedFile* a, const ListedFile* b) {
        return a->user != b->user ? a->user < b->user : SortKey(*a) < SortKey(*b);
    });
    // Computed as blockRecords × kRecordBytes / 1024: for example, 32 records of 128 bytes give 4.
    const std::int64_t blockKilobytes = std::int64_t{disk.blockRecords} * kRecordBytes / 1024;
    const FirstStamp first = FirstStampOf(label);
    std::string text;
    std::int64_t used = 0;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const ListedFile& file = *files[k];
        if (k == 0 || file.user != files[k - 1]->user) {
            // The first area's heading has no "User N:" line; each later area starts with a blank
            // line, its user line and another blank line.
            if (k > 0) text += "\nUser " + std::to_string(file.user) + ":\n\n";
            text += kHeading;
        }
        const std::int64_t kilobytes = FileBlocks(file, disk.DSM) * blockKilobytes;
        used += kilobytes;
        text += Row(file, kilobytes, first);
    }
    // Free space is the number of '.' marks in the block map, one for each free block.
    const std::int64_t freeBlocks = std::count(listing.blockMap.begin(), listing.blockMap.end(), '.');
    char totals[96];
    std::snprintf(totals, sizeof totals, "%5zu Files occupying %6lldK, %7lldK Free.\n", files.size(),
                  static_cast<long long>(used), static_cast<long long>(freeBlocks * blockKilobytes));
    return text + totals;
}

}  // namespace morvane::cli
