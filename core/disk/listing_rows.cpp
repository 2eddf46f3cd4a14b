/*
 * Turns a Listing and its OpenDisk into the text the list shows. ListedFileColumns gives each
 * column's text, and ColumnsAfterName pads the columns to fixed widths. ImageListRows gives either
 * file rows or a single message row; StatusLineText gives the totals.
 */
#include "core/disk/listing_rows.h"

#include <string_view>
#include <utility>

#include "core/disk/addressing.h"
#include "core/disk/directory_entry.h"
#include "core/text/damage_text.h"
#include "core/text/host_text.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

// Appends text, then blanks up to `width` bytes in all.
void AppendPadded(std::string& row, std::string_view text, std::size_t width) {
    // Text longer than the width is kept whole, not cut, so the later columns shift to the right.
    row += text;
    if (text.size() < width) row.append(width - text.size(), ' ');
}

}  // namespace

RowColumns ListedFileColumns(const ListedFile& file, const std::string& separator) {
    const std::int64_t records = file.records;
    std::string attributes;
    // The flags always appear in the order R, A, S, with '-' for each flag not set.
    attributes += file.attributes & kReadOnlyAttribute ? 'R' : '-';
    attributes += file.attributes & kArchiveAttribute ? 'A' : '-';
    attributes += file.attributes & kSystemAttribute ? 'S' : '-';
    std::string user(1, '#');
    // The user number is taken from the attribute bits through UserOfAttributes.
    user += std::to_string(UserOfAttributes(file.attributes));
    return {file.name,       SignedNumberText(records), FormatGrouped(records * kRecordBytes, separator),
            std::move(user), std::move(attributes),     DamageMark(file.faults)};
}

std::string ColumnsAfterName(const RowColumns& columns) {
    // The locale's separator may take several bytes (a narrow no-break space) but one column.
    const std::size_t bytesWidth = 9 + columns.bytes.size() - HostTextWidth(columns.bytes);
    std::string row;
    row.reserve(48 + columns.bytes.size());
    // Names are padded to 14 bytes; a longer name gets no padding.
    if (columns.name.size() < 14) row.append(14 - columns.name.size(), ' ');
    AppendPadded(row, columns.records, 7);
    row += '(';
    // Right-aligns the byte count inside the parentheses.
    if (columns.bytes.size() < bytesWidth) row.append(bytesWidth - columns.bytes.size(), ' ');
    row += columns.bytes;
    row += ")  ";
    AppendPadded(row, columns.user, 4);
    row += columns.attributes;
    if (!columns.damage.empty()) row += " " + columns.damage;
    return row;
}

std::string ListedFileRowText(const ListedFile& file, const std::string& separator) {
    const RowColumns columns = ListedFileColumns(file, separator);
    return columns.name + ColumnsAfterName(columns);
}

std::optional<std::string> UnreadableDirectoryText(const OpenDisk& disk) {
    if (!disk.IsOpen()) return std::nullopt;
    const std::optional<std::string> unreadable = disk.imageFile->UnreadableNote();
    if (!unreadable) return std::nullopt;
    // The directory has DRM+1 entries, four to a record, rounded up: DRM 63 gives 16 records, and
    // so does DRM 62 ((63+3)/4). Each directory record's sector is checked only when the image
    // reports unreadable sectors at all.
    const std::int64_t records = (std::int64_t{disk.DRM} + 1 + 3) / 4;  // four entries to a record
    for (std::int64_t r = 0; r < records; ++r)
        if (disk.imageFile->MissingSectorOf(RecordOfSector(disk, r)))
            return *unreadable + ", the directory's among them: nothing can be listed";
    return std::nullopt;
}

std::vector<ImageRow> ImageListRows(const OpenDisk& disk, const Listing& listing, const std::string& separator) {
    if (!disk.IsOpen()) {
        // A disk that closed with a reason gives one message row with fileIndex -1. A disk never
        // opened gives no rows.
        if (!disk.gone) return {};
        switch (disk.gone->kind) {
            case ImageGone::Missing:
                return {{"File '" + disk.imagePath + "' Not exist", -1}};
            case ImageGone::TooShort:
                return {{"File '" + disk.imagePath + "' Not Big Enough", -1}};
            case ImageGone::Unreadable:
                break;
        }
        // An Unreadable image shows its error text as the row.
        return {{disk.gone->error, -1}};
    }
    // An unreadable directory shows in place of any listing, so such a disk never looks empty.
    if (std::optional<std::string> unreadable = UnreadableDirectoryText(disk)) return {{std::move(*unreadable), -1}};
    std::vector<ImageRow> rows;
    rows.reserve(listing.files.size());
    for (std::size_t k = 0; k < listing.files.size(); ++k) {
        const ListedFile& file = listing.files[k];
        RowColumns columns = ListedFileColumns(file, separator);
        std::string text = columns.name + ColumnsAfterName(columns);
        // fileIndex is k+1, the same numbering Listing::FileNumbered reads.
        rows.push_back({std::move(text), static_cast<int>(k) + 1, file.name, file.user, std::move(columns)});
    }
    if (rows.empty()) rows.push_back({"<No Files>", -1});
    return rows;
}

std::string StatusLineText(const Listing& listing, const std::string& separator) {
    // No freeBytes means no directory was read.
    if (!listing.freeBytes) return "No File Open";
    return "Total Files =" + std::to_string(listing.files.size()) +
           "  Free Space = " + FormatGrouped(*listing.freeBytes, separator);
}

}  // namespace morvane
