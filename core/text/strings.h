#pragma once
// Small text operations shared across the subsystems.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// Blanks removed at both ends.
std::string Trim(std::string_view text);
// Appends the host's path separator unless the path already ends with one; "" becomes the separator.
std::string WithTrailingSeparator(std::string_view path);
// A path's folder, ending in the separator, and its file name; "" and the whole path without a separator.
std::string FolderOfPath(std::string_view path);
std::string NameOfPath(std::string_view path);
// The text followed by blanks up to the width; never shortens.
std::string PadRight(std::string_view text, std::size_t width);
// Blanks followed by the text up to the width; never shortens.
std::string PadLeft(std::string_view text, std::size_t width);
// The numeric value (read as NumberInText) after every thousands separator is removed, as a 32-bit integer.
std::int32_t GroupedNumberValue(std::string_view text, const std::string& separator = ",");
// The integer part of x + 0.99999999999: any fraction rounds up.
std::int64_t RoundUp(double x);
// ASCII case mapping; bytes with bit 7 set stay as they are.
std::string UpperCase(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace morvane
