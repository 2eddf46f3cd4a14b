#pragma once
// Texts that come from the host (file names, catalogue descriptions) are bytes in no declared
// encoding: shown as UTF-8 when they are valid UTF-8, else as Latin-1.
#include <string>
#include <string_view>

namespace morvane {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The text itself when it is valid UTF-8, else its bytes read as Latin-1, in UTF-8.
std::string HostTextAsUtf8(std::string_view text);
// As HostTextAsUtf8, appended to `out` (a long listing is made in one piece).
void AppendHostTextAsUtf8(std::string& out, std::string_view text);

// The text's width in characters as shown: UTF-8 continuation bytes take no column, but a text that
// is not UTF-8 is shown as Latin-1, one column per byte.
std::size_t HostTextWidth(std::string_view text);

}  // namespace morvane
