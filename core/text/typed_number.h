#pragma once
// Whole numbers the user types into a box: the skew asked for by "Save Skewed", the user number for
// imported files.
#include <cstdint>
#include <string_view>

namespace morvane {

// The number at the start of the text (leading blanks and tabs skipped): an optional sign, digits and
// an optional decimal point with more digits; whatever follows is ignored. No number gives 0.
double LeadingNumber(std::string_view text);

// LeadingNumber rounded to the nearest integer, ties to the even neighbour.
std::int64_t LeadingWholeNumber(std::string_view text);

}  // namespace morvane
