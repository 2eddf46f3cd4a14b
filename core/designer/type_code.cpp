#include "core/designer/type_code.h"

#include <cmath>

#include "core/catalogue/catalogue_file.h"
#include "core/text/decimal_text.h"
#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

std::string HexDigits(std::int64_t value, int digits) {
    const std::string padded = "00000000" + Hex(static_cast<std::uint32_t>(value));
    return padded.substr(padded.size() - static_cast<std::size_t>(digits));
}

std::string ReverseBytePairs(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += 2) out.insert(0, text.substr(at, 2));
    return out;
}

std::string LittleEndianHex(std::int64_t value, int digits) { return ReverseBytePairs(HexDigits(value, digits)); }

std::string ExtentMaskText(int blockSizePosition, double blocks) {
    const bool wideBlockNumbers = blocks > 256;
    if (wideBlockNumbers && blockSizePosition == 0) return kNoExtentMask;
    const int k = blockSizePosition - (wideBlockNumbers ? 1 : 0);
    return HexDigits(RoundHalfEven(std::pow(2.0, k) - 1), 2);
}

namespace {

bool WholeNumberFrom(double value, double first, double last) {
    return value >= first && value <= last && value == std::floor(value);
}

}  // namespace

std::optional<std::string> DesignBeyondTypeCode(const DesignInputs& inputs) {
    const double blocks = NumberInText(inputs.blocksText);
    if (!WholeNumberFrom(blocks, 1, 65536))
        return "Blocks on Disk must be a whole number from 1 to 65,536, not " + DecimalText(blocks) + ".";
    const double directoryBlocks = NumberInText(ListText(DesignList::DirectoryBlocks, inputs.directoryBlocksPosition));
    if (!WholeNumberFrom(directoryBlocks, 1, blocks))
        return "Blocks For Directory must be from 1 to " + DecimalText(blocks) + " (the Blocks on Disk), not " +
               DecimalText(directoryBlocks) + ".";
    const double checkSize = NumberInText(inputs.checkSizeText);
    if (!WholeNumberFrom(checkSize, 0, 65535))
        return "Check Size must be a whole number from 0 to 65,535, not " + DecimalText(checkSize) + ".";
    return std::nullopt;
}

std::string EncodeTypeCode(const DesignInputs& inputs, const std::string& fileSizeText, const std::string& separator) {
    const int k = inputs.blockSizePosition;
    const double blocks = NumberInText(inputs.blocksText);
    const double blockSize = NumberInText(ListText(DesignList::BlockSize, k));
    const double directoryBlocks = NumberInText(ListText(DesignList::DirectoryBlocks, inputs.directoryBlocksPosition));
    const std::string groups[] = {
        LittleEndianHex(GroupedNumberValue(fileSizeText, separator), 8),
        LittleEndianHex(RoundHalfEven(NumberInText(ListText(DesignList::SectorsPerTrack, inputs.sectorsPerTrackPosition))), 4),
        HexDigits(k + 3, 2),                                                        // BSH
        HexDigits(RoundHalfEven(std::pow(2.0, k + 3) - 1), 2),                      // BLM
        ExtentMaskText(k, blocks),                                                  // EXM
        LittleEndianHex(RoundHalfEven(blocks - 1), 4),                              // DSM
        LittleEndianHex(RoundHalfEven(blockSize * directoryBlocks / 32) - 1, 4),    // DRM: 32-byte entries
        HexDigits(DirBitmap(static_cast<int>(RoundHalfEven(directoryBlocks))), 4),  // AL0 then AL1
        LittleEndianHex(RoundHalfEven(NumberInText(inputs.checkSizeText)), 4),               // CKS
        LittleEndianHex(RoundHalfEven(NumberInText(ListText(DesignList::ReservedTracks, inputs.reservedTracksPosition))), 4),
    };
    std::string code;
    for (const std::string& group : groups) code += (code.empty() ? "" : " ") + group;
    return code;
}

}  // namespace morvane
