#pragma once
// Code page 437 as the IBM PC shows it on screen: every byte has a glyph, the control bytes too.
// CP/M names keep their raw bytes; only what is displayed goes through this table.
#include <array>
#include <string>
#include <string_view>

namespace morvane {

// The 256 code points, indexed by byte.
const std::array<char32_t, 256>& Cp437Table();

// UTF-8 text for display, each byte through the table. A NUL byte shows as a blank: it has no glyph.
std::string Cp437ToUtf8(std::string_view raw);
// As Cp437ToUtf8, appended to `out` (a long listing is made in one piece).
void AppendCp437AsUtf8(std::string& out, std::string_view raw);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace morvane
