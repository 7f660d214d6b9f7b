#include "view/tools/copingtool.h"

#include <memory>

#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shapesubobjectinfo.h"
#include "scene/commands/setshapedatacmd.h"
#include "scene/commands/togglesubobjectdatacmd.h"
#include "ui/uihost.h"

namespace caldrix {

bool CopingTool::AcceptsType(int32_t typeId) {
  return typeId == kPatioTypeId || typeId == kPoolDeckingTypeId || typeId == kPoolWallTypeId;
}

void CopingTool::ToggleEdge(bool ctrl) {
  if (!hoveredObject_) return;
  if (!ctrl) {
    ExecuteCommand(std::make_unique<ToggleSubObjectDataCmd>(
        SubObjectEntry{hoveredObject_, hoveredEdge_}, kDataSlot, kCommandId));
    return;
  }
  const std::unique_ptr<ShapeSubObjectInfo> info(hoveredObject_->NewSubObjectInfo(hoveredEdge_));
  const float clicked = info ? info->point.data[kDataSlot] : 0.0f;
  ExecuteCommand(std::make_unique<SetShapeDataCmd>(
      hoveredObject_, kDataSlot, SetShapeDataCmd::OppositeOf(clicked), kCommandId));
}

}  // namespace caldrix
