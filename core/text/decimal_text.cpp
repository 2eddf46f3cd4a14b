#include "core/text/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace morvane {

std::string DecimalText(double x) {
    if (!std::isfinite(x)) return "0";
    // Rounded to 15 significant digits first; any such decimal survives the trip through a double,
    // so the shortest fixed form that reads back the same holds no more digits than that.
    char rounded[32];
    std::snprintf(rounded, sizeof rounded, "%.14e", x);
    double value = std::strtod(rounded, nullptr);
    if (value == 0) value = 0;  // no "-0"
    char out[400];
    const auto result = std::to_chars(out, out + sizeof out, value, std::chars_format::fixed);
    return std::string(out, result.ptr);
}

}  // namespace morvane
