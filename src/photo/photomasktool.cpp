/*
 * Fits the point-by-point outline tool to photo masks: it names the kind to create, supplies its
 * default rows and passes the clicked points to the new mask.
 */
#include "photo/photomasktool.h"

#include "objects/proptemplates.h"
#include "photo/photomask.h"

namespace caldrix {

AddPhotoMaskTool::AddPhotoMaskTool(int toolIndex)
    : AddPhotoShapeTool(toolIndex, kCommandId, PhotoMask::TypeId, true) {}

std::vector<Prop>& AddPhotoMaskTool::GetDefaultProps() { return KindTemplate<PhotoMask>(); }

bool AddPhotoMaskTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* mask = dynamic_cast<PhotoMask*>(&made);
  if (!mask) return false;
  mask->InitFromOutline(points_, pointTypes_);
  return true;
}

}  // namespace caldrix
