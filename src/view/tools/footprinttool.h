#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

class Object;

// The creation tool of a kind placed by its rectangular footprint: two clicks give opposite
// corners (Shift makes the footprint a square) and the second makes the object at once, one
// undoable step; with Ctrl held at it the tool stays for a further one. The preview shows the
// rectangle and the lengths of two of its sides. The kind says how a footprint becomes its
// object (MakeFromFootprint). UI thread only.
class AddFootprintTool : public AddShapeTool {
 public:
  AddFootprintTool(int toolIndex, int32_t commandText, int cursorEntry, uint32_t pickMask,
                   int32_t typeId);

  // The footprint through `first` and `second` as min x, min z, max x, max z; with `square`
  // the second corner moves so that the depth equals the width (a depth of 0 when the two
  // points lie level in z).
  static void Footprint(const Point3& first, const Point3& second, bool square, float out[4]);

  // ---- AddShapeTool ---------------------------------------------------------------------
  int GetCommandId() override { return commandText_; }
  int32_t GetObjectTypeId() override { return typeId_; }
  void SetCursor() override;
  uint32_t GetPickMask() override { return pickMask_; }
  int32_t GetPointType() override { return 0; }
  bool AllowsRightAngles() override { return false; }
  // The second point makes the object at once.
  void OnPointAdded() override;
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                    const std::vector<Point3>& points) override;

 protected:
  // The new object over the footprint `rect` (as Footprint gives it) on the level `y`, placed
  // and not yet in the design; null when none can be made.
  virtual Object* MakeFromFootprint(const float rect[4], float y) = 0;

 private:
  int32_t commandText_;
  int cursorEntry_;
  uint32_t pickMask_;
  int32_t typeId_;
};

}  // namespace caldrix
