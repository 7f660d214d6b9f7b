#pragma once

#include <cstdint>

#include "foundation/math/box3.h"
#include "objects/cellrect.h"
#include "objects/object.h"

namespace caldrix {

// The base of the kinds that grade the ground under them (height painters, slopes, path
// graders): the terrain asks each for the cells under its bounds (`cellRect`, which the kind's
// ComputeCellRect sets through SetModifierCells) and grades them through it. A change of the
// lot rebuilds them; they draw one surface deep at their kind's render priority. UI thread only.
class GroundModifier : public Object {
 public:
  GroundModifier(const ObjectRef& handle, uint32_t renderPriority)
      : Object(handle), renderPriority_(renderPriority) {}

  // The lot or the resolution changed: the cached grids in the old cells are dropped.
  void OnNotify(uint32_t code) override;
  bool AffectsTerrain() override { return true; }
  const CellRect& CellRectangle() const { return cellRect; }

  // ---- Object -----------------------------------------------------------------------------
  uint32_t GetRenderPriority() override { return renderPriority_; }
  int32_t GetSurfaceDepth() override { return 1; }
  Box3 GetBox3() override { return bounds; }

  // What the modifier covers in plan.
  Box3 bounds;

 protected:
  CellRect cellRect{0, 0, 0, 0};

 private:
  uint32_t renderPriority_;
};

}  // namespace caldrix
