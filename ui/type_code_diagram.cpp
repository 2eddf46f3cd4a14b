#include "ui/type_code_diagram.h"

#include <QColor>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <initializer_list>

#include "ui/twips.h"

namespace morvane {

namespace {

// Where each group of the code starts, in characters: size, SPT, BSH, BLM, EXM, DSM, DRM, AL0/AL1,
// CKS, OFF.
constexpr int kGroupStart[] = {0, 9, 14, 17, 20, 23, 28, 33, 38, 43};
constexpr int kGroupWidth[] = {8, 4, 2, 2, 2, 4, 4, 4, 4, 4};
enum Group { Size, Spt, Bsh, Blm, Exm, Dsm, Drm, Al, Cks, Off };

constexpr int kInputBottom = 1635;  // twips: the input row ends here

// The centre of a group along the code label, in pixels.
int GroupCentre(const QLabel& code, Group group) {
    const QFontMetrics metrics(code.font());
    const QString text = code.text();
    const int before = metrics.horizontalAdvance(text.left(kGroupStart[group]));
    const int width = metrics.horizontalAdvance(text.mid(kGroupStart[group], kGroupWidth[group]));
    return code.x() + code.contentsRect().left() + before + width / 2;
}

// From an input's bottom (x in twips) down to its lane, across to the group, down to the code.
void Lead(QPainter& painter, const QLabel& code, int inputX, int laneY, Group group, int fromY = kInputBottom) {
    const int groupX = GroupCentre(code, group);
    const QPoint start = TwipPoint(inputX, fromY);
    const int lane = TwipsToPixels(laneY);
    painter.drawPolyline(QPolygon({start, {start.x(), lane}, {groupX, lane}, {groupX, code.y()}}));
}

}  // namespace

void PaintTypeCodeDiagram(QPainter& painter, const QLabel& code) {
    const QColor orange(255, 128, 0);
    auto pen = [&](const QColor& colour) { painter.setPen(QPen(colour, 1)); };

    pen(Qt::blue);  // sectors per track
    Lead(painter, code, 667, 1750, Spt);
    pen(QColor(0, 128, 0));  // block size
    Lead(painter, code, 1480, 1850, Bsh);
    Lead(painter, code, 1580, 1950, Blm);
    Lead(painter, code, 1680, 2050, Exm);
    Lead(painter, code, 1780, 2150, Drm);
    pen(orange);  // blocks on the disk: DSM, and beyond 255 blocks the extent mask
    Lead(painter, code, 2800, 2250, Dsm);
    const QRect circle = TwipRectToPixels(2280, 2760, 375, 495);
    painter.drawLine(TwipPoint(2467, 1605), QPoint(TwipsToPixels(2467), circle.top()));
    Lead(painter, code, 2467, 3400, Exm, 3255);
    painter.setBrush(orange);
    painter.drawEllipse(circle);
    painter.setBrush(Qt::NoBrush);
    pen(Qt::magenta);  // directory blocks
    Lead(painter, code, 3447, 2350, Drm);
    Lead(painter, code, 3647, 2450, Al);
    pen(QColor(0, 128, 128));  // check size
    Lead(painter, code, 4387, 2550, Cks);
    pen(QColor(128, 0, 0));  // reserved tracks
    Lead(painter, code, 5227, 2650, Off);

    // The true size goes down into the file size box, and from there into the code's first group.
    pen(Qt::darkGray);
    painter.drawPolyline(
        QPolygon({TwipPoint(5640, 6255), TwipPoint(5640, 6580), TwipPoint(2400, 6580), TwipPoint(2400, 6720)}));
    const int sizeX = GroupCentre(code, Size);
    const int below = code.geometry().bottom() + 1;
    painter.drawPolyline(QPolygon(
        {QPoint(sizeX, below), QPoint(sizeX, TwipsToPixels(6580)), TwipPoint(1400, 6580), TwipPoint(1400, 6720)}));
}

}  // namespace morvane
