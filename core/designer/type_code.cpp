/*
 * Builds the catalogue's hexadecimal type code from the designer inputs, and refuses designs the
 * code cannot hold. The hex helpers pad, cut and reverse byte pairs. EncodeTypeCode then joins ten
 * such groups with single blanks. DesignBeyondTypeCode is meant to be checked before encoding, as
 * SaveDesignedType does.
 */
#include "core/designer/type_code.h"

#include <cmath>

#include "core/catalogue/catalogue_file.h"
#include "core/text/decimal_text.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

std::string HexDigits(std::int64_t value, int digits) {
    // Eight leading zeros ensure the cut never runs short. A negative value keeps its
    // two's-complement digits: -1 in 4 digits is "FFFF".
    const std::string padded = "00000000" + Hex(static_cast<std::uint32_t>(value));
    return padded.substr(padded.size() - static_cast<std::size_t>(digits));
}

std::string ReverseBytePairs(std::string_view text) {
    std::string out;
    // Inserting each pair at the front reverses the order: SPT 26 as "001A" becomes "1A00".
    for (std::size_t at = 0; at < text.size(); at += 2) out.insert(0, text.substr(at, 2));
    return out;
}

std::string LittleEndianHex(std::int64_t value, int digits) { return ReverseBytePairs(HexDigits(value, digits)); }

std::string ExtentMaskText(int blockSizePosition, double blocks) {
    // Past 256 blocks, each block number in an extent takes two bytes, which halves the mask.
    const bool wideBlockNumbers = blocks > 256;
    if (wideBlockNumbers && blockSizePosition == 0) return kNoExtentMask;
    const int k = blockSizePosition - (wideBlockNumbers ? 1 : 0);
    // For example, 2048-byte blocks (k = 1) give "01" with 200 blocks and "00" with 300 blocks.
    return HexDigits(RoundHalfEven(std::pow(2.0, k) - 1), 2);
}

namespace {

bool WholeNumberFrom(double value, double first, double last) {
    return value >= first && value <= last && value == std::floor(value);
}

}  // namespace

std::optional<std::string> DesignBeyondTypeCode(const DesignInputs& inputs) {
    const DesignValues in = ValuesOf(inputs);
    // The block count is checked first, because the directory's range depends on it.
    if (!WholeNumberFrom(in.blocks, 1, 65536))
        return "Blocks on Disk must be a whole number from 1 to 65,536, not " + DecimalText(in.blocks) + ".";
    const auto directoryBlocks = static_cast<double>(in.directoryBlocks);
    if (!WholeNumberFrom(directoryBlocks, 1, in.blocks))
        return "Blocks For Directory must be from 1 to " + DecimalText(in.blocks) + " (the Blocks on Disk), not " +
               DecimalText(directoryBlocks) + ".";
    if (!WholeNumberFrom(in.checkSize, 0, 65535))
        return "Check Size must be a whole number from 0 to 65,535, not " + DecimalText(in.checkSize) + ".";
    return std::nullopt;
}

std::string EncodeTypeCode(const DesignInputs& inputs, std::int32_t imageSize) {
    const int k = inputs.blockSizePosition;
    const DesignValues in = ValuesOf(inputs);
    const auto blockSize = static_cast<double>(in.blockSize);
    const auto directoryBlocks = static_cast<double>(in.directoryBlocks);
    // For example, k = 1 gives BSH "04" and BLM "0F". Two directory blocks of 2048 bytes hold 128
    // entries, so DRM is 127, written "7F00".
    const std::string groups[] = {
        LittleEndianHex(imageSize, 8),
        LittleEndianHex(in.sectorsPerTrack, 4),
        HexDigits(k + 3, 2),                                                      // BSH
        HexDigits(RoundHalfEven(std::pow(2.0, k + 3) - 1), 2),                    // BLM
        ExtentMaskText(k, in.blocks),                                             // EXM
        LittleEndianHex(RoundHalfEven(in.blocks - 1), 4),                         // DSM
        LittleEndianHex(RoundHalfEven(blockSize * directoryBlocks / 32) - 1, 4),  // DRM: 32-byte entries
        HexDigits(DirBitmap(static_cast<int>(in.directoryBlocks)), 4),            // AL0 then AL1
        LittleEndianHex(RoundHalfEven(in.checkSize), 4),                          // CKS
        LittleEndianHex(in.reservedTracks, 4),                                    // OFF
    };
    std::string code;
    // Blanks go only between groups, never before the first one.
    for (const std::string& group : groups) code += (code.empty() ? "" : " ") + group;
    return code;
}

}  // namespace morvane
