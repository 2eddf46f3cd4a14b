/*
 * Supplies the rows of the disk parameter block view, addressed by index 0..9 in the order of both
 * name arrays: the fixed row and field names, each row's value from the open disk, and its text in
 * decimal or hexadecimal as the hex boxes say. HexChoicesFromFieldNames turns a command-line list
 * of field names into the same boxes, so DpbValueTexts serves both the window and the command
 * line.
 */
#include "core/tools/disk_parameter_block.h"

#include "core/catalogue/catalogue_file.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

const std::array<std::string_view, kDpbRowCount>& DpbRowNames() {
    // This order must match the cases of DpbValue and the row constants (kDirBitMapRow,
    // kReservedTracksRow, kSkewRow).
    static constexpr std::array<std::string_view, kDpbRowCount> names = {
        "Sectors Per Track", "Block Shift", "Block Mask",  "Extent Mask", "Max Blocks", "# Dir",
        "Dir Bit Map",       "Dir Check",   "Resv Tracks", "Skew",
    };
    return names;
}

const std::array<std::string_view, kDpbRowCount>& DpbFieldNames() {
    static constexpr std::array<std::string_view, kDpbRowCount> names = {"SPT", "BSH", "BLM", "EXM", "DSM",
                                                                         "DRM", "AL",  "CKS", "OFF", "SKEW"};
    return names;
}

// The skew row reaches the default and gives 0; DpbValueText reads it from viewingSkew instead.
std::int64_t DpbValue(const OpenDisk& disk, int row) {
    switch (row) {
        case 0:
            return disk.SPT;
        case 1:
            return disk.BSH;
        case 2:
            return disk.BLM;
        case 3:
            return disk.EXM;
        case 4:
            return disk.DSM;
        case 5:
            return disk.DRM;
        case kDirBitMapRow:
            // AL0 and AL1 are made into one word from the disk's directory blocks by DirBitmap.
            return DirBitmap(disk.dirBlocks);
        case 7:
            return disk.CKS;
        case kReservedTracksRow:
            return disk.OFF;
        default:
            return 0;
    }
}

bool DpbRowInHex(int row, const DpbHexChoices& hex) {
    // The Dir Bit Map row is hexadecimal whatever its box says. Rows 8 and 9, and any row outside
    // 0..7, have no box and stay decimal.
    if (row == kDirBitMapRow) return true;
    return row >= 0 && row < kDpbHexBoxCount && hex[static_cast<std::size_t>(row)];
}

std::string DpbValueText(const OpenDisk& disk, int row, const DpbHexChoices& hex) {
    // The skew row bypasses DpbValue and shows the skew the disk was opened with.
    const std::int64_t value = row == kSkewRow ? disk.viewingSkew : DpbValue(disk, row);
    if (!DpbRowInHex(row, hex)) return std::to_string(value);
    // The cast to 32 bits makes a negative value show as its bit pattern: -1 gives "FFFFFFFF".
    return Hex(static_cast<std::uint32_t>(value));
}

std::array<std::string, kDpbRowCount> DpbValueTexts(const OpenDisk& disk, const DpbHexChoices& hex) {
    std::array<std::string, kDpbRowCount> texts;
    for (int row = 0; row < kDpbRowCount; ++row) texts[static_cast<std::size_t>(row)] = DpbValueText(disk, row, hex);
    return texts;
}

Result<DpbHexChoices> HexChoicesFromFieldNames(std::string_view commaList) {
    DpbHexChoices hex{};
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = commaList.find(',', from);
        // With no further comma the substring runs to the end. Each name is trimmed of blanks, so
        // " dsm , al" works.
        const std::string name = Trim(commaList.substr(from, comma == std::string_view::npos ? comma : comma - from));
        int row = -1;
        for (int r = 0; r < kDpbRowCount; ++r)
            if (EqualsIgnoreCase(name, DpbFieldNames()[static_cast<std::size_t>(r)])) row = r;
        // An empty entry, such as the one after the trailing comma of "DSM,", is refused like an
        // unknown name.
        if (row < 0)
            return Result<DpbHexChoices>::Fail("'" + name +
                                               "' is not a row: use SPT, BSH, BLM, EXM, DSM, DRM, AL or CKS");
        // OFF and SKEW (rows 8 and 9) lie beyond the boxes and are refused. A repeated name just
        // ticks the same box again.
        if (row >= kDpbHexBoxCount) return Result<DpbHexChoices>::Fail("the " + name + " row is always decimal");
        hex[static_cast<std::size_t>(row)] = true;
        // The list is accepted only once the last name, which has no comma after it, has been
        // checked.
        if (comma == std::string_view::npos) return hex;
        from = comma + 1;
    }
}

}  // namespace morvane
