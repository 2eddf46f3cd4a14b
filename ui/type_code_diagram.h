#pragma once
// The designer's static diagram: coloured lines from each input down to the groups of the type code
// it decides, the block count's branch to the extent mask through a circle marked ">255", and the
// true size led down to the file size box. It has no behaviour.
class QLabel;
class QPainter;

namespace morvane {

// Paints on the designer window's own surface, below its controls. typeCode: the code label, whose
// font and text place the groups.
void PaintTypeCodeDiagram(QPainter& painter, const QLabel& typeCode);

}  // namespace morvane
