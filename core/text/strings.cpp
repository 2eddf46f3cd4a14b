/*
 * Small stateless string helpers: blank trimming, splitting host paths at kPathSeparator, padding,
 * ASCII case mapping, and reading a grouped number as a 32-bit integer. The number is read through
 * NumberInText and RoundHalfEven.
 */
#include "core/text/strings.h"

#include <cmath>
#include <limits>

#include "core/platform/host_path.h"
#include "core/text/number_text.h"

namespace morvane {

std::string Trim(std::string_view text) {
    // Only spaces are trimmed, not tabs; a text of spaces alone gives the empty text.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string WithTrailingSeparator(std::string_view path) {
    std::string out(path);
    // An empty path becomes the separator alone.
    if (out.empty() || out.back() != kPathSeparator) out += kPathSeparator;
    return out;
}

std::string FolderOfPath(std::string_view path) {
    const std::size_t at = path.find_last_of(kPathSeparator);
    // The folder keeps its trailing separator, so FolderOfPath followed by NameOfPath gives back
    // the whole path.
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string NameOfPath(std::string_view path) {
    const std::size_t at = path.find_last_of(kPathSeparator);
    // With no separator, the whole path is the name and the folder is empty.
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string out(text);
    // A text already at or beyond the width is returned unchanged.
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string PadLeft(std::string_view text, std::size_t width) {
    std::string out(text);
    // A text already at or beyond the width is returned unchanged.
    if (out.size() < width) out.insert(0, width - out.size(), ' ');
    return out;
}

std::int32_t GroupedNumberValue(std::string_view text, const std::string& separator) {
    std::string plain(text);
    // Separators are removed first because NumberInText would stop at the first one: "1,234" would
    // otherwise read as 1. An empty separator skips the loop, since finding "" would match at the
    // same place forever. The search resumes at `at` because the erase has shifted the rest of the
    // text down.
    if (!separator.empty())
        for (auto at = plain.find(separator); at != std::string::npos; at = plain.find(separator, at))
            plain.erase(at, separator.size());
    const double value = NumberInText(plain);
    const std::int64_t rounded = RoundHalfEven(value);
    // Rounded first, then clamped to 32 bits: "3,000,000,000" gives 2147483647.
    if (rounded > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (rounded < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

// 2.1 becomes 3.0999… and floors to 3, while 2.0 becomes 2.99999999999 and stays 2. A fraction
// below 1e-11 does not round up.
std::int64_t RoundUp(double x) { return ClampToInt64(std::floor(x + 0.99999999999)); }

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Different lengths fail before either text is copied.
    return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

}  // namespace morvane
