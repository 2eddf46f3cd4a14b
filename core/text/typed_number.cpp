/*
 * Reads the number at the start of what the user types and can round it to a whole number through
 * RoundHalfEven. Unlike NumberInText, it stops at a blank inside the number, reads no exponent,
 * and ignores whatever follows.
 */
#include "core/text/typed_number.h"

#include <cctype>
#include <locale>
#include <sstream>
#include <string>

#include "core/text/number_text.h"

namespace morvane {

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    // Shared by the integer and fraction parts; it sets digits when either part has any, so "+" or
    // "." alone gives 0.
    const auto takeDigits = [&] {
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number += text[i++];
            digits = true;
        }
    };
    takeDigits();
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        takeDigits();
    }
    // Examples: "12abc" gives 12, ".5" gives 0.5, "-" gives 0.
    if (!digits) return 0.0;
    // "." is the decimal point whatever the user's locale says.
    std::istringstream in(number);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return value;
}

// "2.5" gives 2, "3.5" gives 4, "  7x" gives 7.
std::int64_t LeadingWholeNumber(std::string_view text) { return RoundHalfEven(LeadingNumber(text)); }

}  // namespace morvane
