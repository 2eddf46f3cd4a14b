#pragma once
// The attribute word given to imported files: the user number and the read-only, archive and system
// attributes, as the "Disk Parameter Block" window and `put` set it.
#include <cstdint>
#include <string_view>

namespace morvane {

inline constexpr std::uint16_t kUserNumberBits = 0x0F;
inline constexpr std::uint16_t kReadOnlyAttribute = 0x100;
inline constexpr std::uint16_t kArchiveAttribute = 0x200;
inline constexpr std::uint16_t kSystemAttribute = 0x400;

// The user box's leading number rounded to a whole number and folded into 0..15 by its low four bits
// (16 gives 0, -1 gives 15, text that is no number 0), plus a bit for each ticked attribute.
std::uint16_t ImportAttributeWord(std::string_view userText, bool readOnly, bool archive, bool system);

}  // namespace morvane
