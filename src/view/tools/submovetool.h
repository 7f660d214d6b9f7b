#pragma once

#include <cstdint>

#include "foundation/plane.h"
#include "foundation/point3.h"
#include "view/tools/subtransformtool.h"

namespace caldrix {

// Tool 8: the tool of sub-object editing mode in place of the object move tool. It moves the
// selected points (or one grabbed tangent handle) of the selected objects' outlines by
// dragging them on the plane through the grabbed point.
class SubMoveTool : public SubTransformTool {
 public:
  static constexpr int kToolIndex = 8;
  static constexpr int kCommandId = 1706;
  static constexpr int kCursorMove = 15;

  SubMoveTool() : SubTransformTool(kToolIndex) {}

  int GetCommandId() override { return transformEnabled_ ? kCommandId : kSelectOnlyCommandId; }
  void SetCursorOverSelected() override { SetCursorEntry(kCursorMove); }
  Matrix ComputeTransform(Object& object) override;
  // Typed values are not this tool's: Enter does nothing here.
  bool EditRecordsNumerically(SubObjectUndoList& /*records*/) override { return false; }

  // The translation of the current drag step.
  const Point3& delta() const { return delta_; }

 private:
  // The drag plane, made at the first step, and where the cursor ray met it then and now.
  Point3 startDragPoint_;
  Point3 currentDragPoint_;
  Plane dragPlane_;
  Point3 delta_;
  // The drag step the translation was computed for.
  uint32_t deltaStep_ = 0;
};

}  // namespace caldrix
