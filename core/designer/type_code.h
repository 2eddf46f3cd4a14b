#pragma once
// The type code: a designed disk in the hexadecimal form the catalogue stores, ten groups separated
// by blanks (image size, SPT, BSH, BLM, EXM, DSM, DRM, AL0/AL1, CKS, OFF), each multi-byte group but
// AL0/AL1 least significant byte first.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/designer/design_inputs.h"

namespace morvane {

// Written in place of EXM when no extent mask exists: more than 256 blocks of 1024 bytes.
inline constexpr const char* kNoExtentMask = "XX";

// Upper-case hex of the value taken as a signed 32-bit integer (two's complement), zero-padded on the
// left and cut to the rightmost `digits` digits (at most 8).
std::string HexDigits(std::int64_t value, int digits);
// The text cut into 2-character groups from the left, joined in reverse order: 0003E900 -> 00E90300.
std::string ReverseBytePairs(std::string_view text);
// HexDigits, least significant byte first.
std::string LittleEndianHex(std::int64_t value, int digits);

// EXM as two hex digits, or "XX": 2^(k - d) - 1 for block size 1024 << k, d being 1 once there are
// more than 256 blocks (block numbers take two bytes in an extent then).
std::string ExtentMaskText(int blockSizePosition, double blocks);

// Why the type code cannot hold the design, as the message that refuses it; none when it can. DSM and
// CKS are 16-bit fields and hold whole numbers: the block count (DSM + 1) must be a whole number from
// 1 to 65,536 and the check size one from 0 to 65,535; the directory lies inside the blocks.
std::optional<std::string> DesignBeyondTypeCode(const DesignInputs& inputs);
inline constexpr const char* kDesignBeyondTypeCodeTitle = "ERROR";

// The code of the inputs and an image size (the file size box's number, FileSize::value). Typed
// values are rounded half to even before they are written.
std::string EncodeTypeCode(const DesignInputs& inputs, std::int32_t imageSize);

}  // namespace morvane
