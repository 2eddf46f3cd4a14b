#include "core/disk/listing_rows.h"

#include <string_view>

#include "core/disk/directory_entry.h"
#include "core/text/host_text.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

// Appends text, then blanks up to `width` bytes in all.
void AppendPadded(std::string& row, std::string_view text, std::size_t width) {
    row += text;
    if (text.size() < width) row.append(width - text.size(), ' ');
}

}  // namespace

std::string ListedFileRowText(const ListedFile& file, const std::string& separator) {
    const std::int64_t records = file.records;
    // The locale's separator may take several bytes (a narrow no-break space) but one column.
    const std::string bytes = FormatGrouped(records * kRecordBytes, separator);
    const std::size_t bytesWidth = 9 + bytes.size() - HostTextWidth(bytes);
    std::string row;
    row.reserve(48 + file.name.size() + bytes.size());
    AppendPadded(row, file.name, 14);
    AppendPadded(row, SignedNumberText(records), 7);
    row += '(';
    if (bytes.size() < bytesWidth) row.append(bytesWidth - bytes.size(), ' ');
    row += bytes;
    row += ")  ";
    row += AttributesText(file.attributes);
    return row;
}

std::vector<ImageRow> ImageListRows(const OpenDisk& disk, const std::string& separator) {
    if (!disk.IsOpen()) {
        if (!disk.gone) return {};
        switch (disk.gone->kind) {
            case ImageGone::Missing:
                return {{"File '" + disk.imagePath + "' Not exist", -1}};
            case ImageGone::TooShort:
                return {{"File '" + disk.imagePath + "' Not Big Enough", -1}};
            case ImageGone::Unreadable:
                break;
        }
        return {{disk.gone->error, -1}};
    }
    std::vector<ImageRow> rows;
    rows.reserve(disk.listedFiles.size());
    for (std::size_t k = 0; k < disk.listedFiles.size(); ++k) {
        const ListedFile& file = disk.listedFiles[k];
        rows.push_back({ListedFileRowText(file, separator), static_cast<int>(k) + 1, file.name, file.user});
    }
    if (rows.empty()) rows.push_back({"<No Files>", -1});
    return rows;
}

std::string StatusLineText(const OpenDisk& disk, const std::string& separator) {
    if (!disk.freeBytes) return "No File Open";
    return "Total Files =" + std::to_string(disk.listedFiles.size()) +
           "  Free Space = " + FormatGrouped(*disk.freeBytes, separator);
}

}  // namespace morvane
