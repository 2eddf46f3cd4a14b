#pragma once
// Plain decimal text of a number, as the designer's derivation labels write it.
#include <string>

namespace morvane {

// At most 15 significant digits, "." as the decimal point, no exponent, no separators, no trailing
// zeros after the point (74.7692307692308, 2056, -0.5).
std::string DecimalText(double x);

}  // namespace morvane
