/*
 * Builds the fixed-pitch font from a family list, a typewriter style hint and the fixed-pitch
 * flag, then sets size and weight.
 */
#include "ui/fonts.h"

#include <QStringList>

namespace morvane {

QFont FixedPitchFont(double pointSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Monospace"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

}  // namespace morvane
