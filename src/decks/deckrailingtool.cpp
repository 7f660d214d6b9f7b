#include "decks/deckrailingtool.h"

#include <memory>

#include "decks/deck.h"
#include "objects/object.h"
#include "outline/shapesubobjectinfo.h"
#include "scene/commands/setshapedatacmd.h"
#include "scene/commands/togglesubobjectdatacmd.h"
#include "ui/uihost.h"

namespace caldrix {

bool DeckRailingTool::AcceptsType(int32_t typeId) { return typeId == Deck::TypeId; }

void DeckRailingTool::ToggleEdge(bool ctrl) {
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
