/*
 * Turns 64-bit integers into the program's number texts (signed, grouped by threes, hexadecimal)
 * and reads numbers back out of typed text. NumberInText assembles the number's characters and
 * parses them under the classic locale. RoundHalfEven and ClampToInt64 then bring a double into
 * the 64-bit range. The functions keep no state, so they can be called in any order.
 */
#include "core/text/number_text.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace morvane {

std::string SignedNumberText(std::int64_t n) {
    // to_string already puts "-" before a negative number; a non-negative one gets a blank in its
    // place so the digits line up: 5 gives " 5", -5 gives "-5".
    if (n < 0) return std::to_string(n);
    std::string text = " ";
    return text += std::to_string(n);
}

std::string FormatGrouped(std::int64_t n, const std::string& separator) {
    const bool negative = n < 0;
    // Work on the magnitude as unsigned so the lowest value does not overflow.
    std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(n + 1)) + 1 : static_cast<std::uint64_t>(n);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    // One byte for a possible sign plus at most digits/3 separators, so the loop does not
    // reallocate.
    out.reserve(1 + digits.size() + digits.size() / 3 * separator.size());
    // lead is the size of the first, short group; 0 means the first group is a full three.
    const std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before index i when (i + 3 - lead) is a multiple of 3. For 1234567
        // there are 7 digits and lead is 1, so separators go before i=1 and i=4, giving
        // "1,234,567". For 123456 lead is 0, i=0 is skipped, and the one separator goes before
        // i=3.
        if (i != 0 && (i + 3 - lead) % 3 == 0) out += separator;
        out += digits[i];
    }
    // The sign is added after grouping, so a separator can never fall between it and the digits.
    if (negative) out.insert(out.begin(), '-');
    return out;
}

std::string FormatGroupedBlankZero(std::int64_t n, const std::string& separator) {
    return n == 0 ? std::string() : FormatGrouped(n, separator);
}

double NumberInText(std::string_view text) {
    std::string s;
    // Blanks are dropped anywhere, not only at the ends, so "1 000" reads as 1000 and "- 5" reads
    // as -5.
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    std::size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        number += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            number += s[i++];
            digits = true;
        }
    }
    // Neither an integer part nor a fraction was found ("-", ".", "abc"), so the result is 0 and
    // any exponent is not looked at.
    if (!digits) return 0.0;
    // "d" or "D" also marks an exponent and is rewritten as "e" so the stream can parse it. An
    // exponent without digits is left off, so "2e" and "2e+" read as 2.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            exponent += s[j++];
            expDigits = true;
        }
        if (expDigits) number += exponent;
    }
    // Always "." as the decimal point: the window runs under the user's locale, where strtod may want ",".
    std::istringstream in(number);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;  // beyond the range of a double: the largest finite value of that sign
    return value;
}

std::uint64_t HexDigitsValue(std::string_view text) {
    std::uint64_t value = 0;
    for (char c : text) {
        // Reading stops at the first character that is not a hex digit: "1Fz3" gives 0x1F.
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        // Digits map directly; letters are upper-cased first, so "a" and "A" are both 10.
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::int64_t ClampToInt64(double x) {
    // NaN is tested first because every comparison with NaN is false, and it would otherwise reach
    // the cast.
    if (std::isnan(x)) return 0;
    // 2^63 is the first double beyond the range; converting it or anything larger is undefined.
    if (x >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    // -2^63 is exactly representable and in range, so only values strictly below it are clamped.
    if (x < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    // The cast truncates toward zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<std::int64_t>(x);
}

// nearbyint gives an integral double (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), which ClampToInt64
// then bounds.
std::int64_t RoundHalfEven(double x) {
    return ClampToInt64(std::nearbyint(x));  // default rounding mode: ties to even
}

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
}  // namespace

// High nibble then low nibble: 10 gives "0A", 255 gives "FF".
std::string HexByte(std::uint8_t b) { return {kHexDigits[b >> 4], kHexDigits[b & 15]}; }

std::string Hex(std::uint64_t n) {
    const char* digits = kHexDigits;
    // Zero is handled up front because the loop below would leave the text empty.
    if (n == 0) return "0";
    std::string out;
    while (n) {
        // Digits are found lowest first and put at the front: 0x1F0 builds "0", "F0", "1F0".
        out.insert(out.begin(), digits[n & 15]);
        n >>= 4;
    }
    return out;
}

}  // namespace morvane
