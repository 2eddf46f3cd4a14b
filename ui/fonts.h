#pragma once
#include <QFont>

namespace morvane {

// The one fixed-pitch face the windows use for text lined up in columns. Asked for by family and
// style hint: the platform's "fixed" system font is proportional on some systems.
QFont FixedPitchFont(double pointSize, bool bold = false);

}  // namespace morvane
