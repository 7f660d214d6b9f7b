/*
 * Changes the edge kinds of a pool's outline by clicks, each issued as a command. A plain click
 * sends a toggle for the hovered edge alone. Ctrl+click reads that edge's kind, and CtrlValue
 * turns it into the one value sent for the whole outline.
 */
#include "pools/pooledgetools.h"

#include <cmath>
#include <memory>

#include "outline/shapesubobjectinfo.h"
#include "pools/pool.h"
#include "scene/commands/setshapedatacmd.h"
#include "scene/commands/togglesubobjectdatacmd.h"
#include "ui/uihost.h"

namespace caldrix {

bool PoolEdgeTool::AcceptsType(int32_t typeId) { return typeId == Pool::TypeId; }

float PoolEdgeTool::CtrlValue(bool copingMode, float clicked) {
  if (copingMode) return SetShapeDataCmd::OppositeOf(clicked);
  // The fraction is dropped first, so 2.7 leads to 3. From 6 the next would be 7, past the last
  // kind, which gives 1, as does a value that is not finite.
  const float next = std::trunc(clicked) + 1.0f;
  return next > static_cast<float>(Pool::kEdgeKindCount - 1) || !std::isfinite(next) ? 1.0f
                                                                                        : next;
}

void PoolEdgeTool::ToggleEdge(bool ctrl) {
  auto* pool = dynamic_cast<Pool*>(hoveredObject());
  if (!pool) return;
  if (!ctrl) {
    ExecuteCommand(std::make_unique<ToggleSubObjectDataCmd>(
        SubObjectEntry{pool, hoveredEdge()}, Pool::kEdgeKindSlot, commandId_));
    return;
  }
  const std::unique_ptr<ShapeSubObjectInfo> info(pool->NewSubObjectInfo(hoveredEdge()));
  const float clicked = info ? info->point.data[Pool::kEdgeKindSlot] : 0.0f;
  ExecuteCommand(std::make_unique<SetShapeDataCmd>(pool, Pool::kEdgeKindSlot,
                                                   CtrlValue(copingMode_, clicked), commandId_));
}

}  // namespace caldrix
