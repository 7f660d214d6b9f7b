/*
 * Supplies the outline tool with the accent shape's settings and limits, and fills the newly made
 * object from the collected points through InitFromPoints; an object of another type is left
 * untouched and reported as false.
 */
#include "walls/accentshapetool.h"

#include "objects/proptemplates.h"
#include "walls/accent.h"
#include "walls/accentshape.h"

namespace caldrix {

AddAccentShapeTool::AddAccentShapeTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, AccentShape::TypeId,
                                 Accent::kPointTypeRow, kMinPoints, kPreviewMode}) {}

std::vector<Prop>& AddAccentShapeTool::GetDefaultProps() { return KindTemplate<AccentShape>(); }

bool AddAccentShapeTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* accent = dynamic_cast<AccentShape*>(&made);
  if (!accent) return false;
  accent->InitFromPoints(points_, pointTypes_, GetDefaultProps());
  return true;
}

}  // namespace caldrix
