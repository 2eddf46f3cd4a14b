#pragma once
// The rows of the "Disk Parameter Block" window: the open disk's parameters, each shown in decimal or
// in hexadecimal as its box says.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/disk/open_disk.h"
#include "core/result.h"

namespace morvane {

inline constexpr int kDpbRowCount = 10;
inline constexpr int kDpbHexBoxCount = 8;     // rows 0..7 have a hex box
inline constexpr int kDirBitMapRow = 6;       // AL0/AL1: its box stays grayed, the row always hexadecimal
inline constexpr int kReservedTracksRow = 8;  // OFF: always decimal
inline constexpr int kSkewRow = 9;            // the skew the disk was opened with: always decimal

// The ticked hex boxes of rows 0..7; the Dir Bit Map row is hexadecimal whatever its entry says.
using DpbHexChoices = std::array<bool, kDpbHexBoxCount>;

// The names of the window's left column, in row order.
const std::array<std::string_view, kDpbRowCount>& DpbRowNames();
// The CP/M field of each row (SPT, BSH, BLM, EXM, DSM, DRM, AL, CKS, OFF, SKEW), as the command line
// names the rows.
const std::array<std::string_view, kDpbRowCount>& DpbFieldNames();

// The value of row 0..8: SPT, BSH, BLM, EXM, DSM, DRM, AL0/AL1 as one word (AL0 the high byte), CKS,
// OFF. Any other row gives 0.
std::int64_t DpbValue(const OpenDisk& disk, int row);

// True when the row shows its value in hexadecimal with these boxes.
bool DpbRowInHex(int row, const DpbHexChoices& hex);

// The value text of a row: plain decimal, or upper-case hexadecimal without prefix or leading zeros
// (a negative value as its 32-bit pattern). The skew row shows the open disk's opening skew.
std::string DpbValueText(const OpenDisk& disk, int row, const DpbHexChoices& hex);

// The ten value texts in row order.
std::array<std::string, kDpbRowCount> DpbValueTexts(const OpenDisk& disk, const DpbHexChoices& hex);

// The boxes ticked by a comma list of field names ("DSM,AL"), in any case. OFF and SKEW have no box
// and are refused, as is an unknown or empty name.
Result<DpbHexChoices> HexChoicesFromFieldNames(std::string_view commaList);

}  // namespace morvane
