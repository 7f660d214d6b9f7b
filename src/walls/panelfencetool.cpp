/*
 * Turns the points drawn with the panel fence tool into a new PanelFence and commits it; with no
 * points, or when the object cannot be made, it returns and commits nothing.
 */
#include "walls/panelfencetool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "walls/panelfence.h"
#include "walls/panelfencegate.h"

namespace caldrix {

int32_t AddPanelFenceTool::GetObjectTypeId() { return PanelFence::TypeId; }

std::vector<Prop>& AddPanelFenceTool::GetDefaultProps() { return KindTemplate<PanelFence>(); }

void AddPanelFenceTool::Finish(bool closed) {
  const std::vector<Point3> points = TakeLinePoints(closed);
  if (points.empty()) return;
  auto* fence = NewObjectOf<PanelFence>();
  if (!fence) return;
  fence->InitFromPoints(points);
  ClearPoints();
  Commit(fence, kCommandText);
}

}  // namespace caldrix
