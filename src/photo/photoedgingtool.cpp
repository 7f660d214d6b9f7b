/*
 * Makes edgings from the points clicked with the shared shape tool, taking width and material from
 * the edging kind's property template.
 */
#include "photo/photoedgingtool.h"

#include "objects/proptemplates.h"
#include "photo/photoedging.h"

namespace caldrix {

AddPhotoEdgingTool::AddPhotoEdgingTool(int toolIndex)
    : AddPhotoShapeTool(toolIndex, kCommandId, PhotoEdging::TypeId, false) {}

std::vector<Prop>& AddPhotoEdgingTool::GetDefaultProps() { return KindTemplate<PhotoEdging>(); }

bool AddPhotoEdgingTool::FillFromPoints(Object& made, bool closed) {
  auto* edging = dynamic_cast<PhotoEdging*>(&made);
  // An object of another type is refused and left untouched.
  if (!edging) return false;
  edging->InitFromLine(points_, pointTypes_, closed, GetDefaultProps());
  return true;
}

}  // namespace caldrix
