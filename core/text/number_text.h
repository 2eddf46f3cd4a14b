#pragma once
// The number texts of the whole program; one implementation each.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// Decimal digits with a blank before a non-negative number, "-" before a negative one.
std::string SignedNumberText(std::int64_t n);

// "#,0": digits grouped by threes with the locale's separator; 0 shows as "0".
std::string FormatGrouped(std::int64_t n, const std::string& separator);
// "#,#": as "#,0", but 0 shows as the empty text.
std::string FormatGroupedBlankZero(std::int64_t n, const std::string& separator);

// How typed numbers and labels are read: blanks, tabs and line feeds anywhere are ignored; then an optional sign,
// digits, an optional decimal point with digits and an optional exponent are read up to the
// first character that cannot continue the number. No number gives 0.
double NumberInText(std::string_view text);

// Hexadecimal digits from the start of the text up to the first non-hex character; none gives 0.
std::uint64_t HexDigitsValue(std::string_view text);

// Nearest integer, ties to the even neighbour (how typed numbers become whole numbers); values
// beyond the 64-bit range give its nearest end, NaN gives 0.
std::int64_t RoundHalfEven(double x);
// The integer part of x, with the same limits as RoundHalfEven.
std::int64_t ClampToInt64(double x);

// Upper-case hexadecimal without prefix or leading zeros; 0 gives "0".
std::string Hex(std::uint64_t n);
// A byte as two upper-case hexadecimal digits ("0A").
std::string HexByte(std::uint8_t b);

}  // namespace morvane
