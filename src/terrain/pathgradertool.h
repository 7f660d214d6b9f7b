#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class PathGrader;

// Draws a path grader's centre line point by point on the ground; a right click ends it (two
// points at least). The line is widened by the tool's width into the grader's outline and
// becomes its height line, its points at height 0 until the user edits them. One undoable
// step. UI thread only.
class AddPathGraderTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 72;
  static constexpr int32_t kCommandText = 1521;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddPathGraderTool(int toolIndex = kToolIndex) : AddShapeTool(toolIndex) {}

  // The new grader from the entered centre line, not yet in the design; null below two
  // points or when the widened outline comes out empty.
  PathGrader* CreateFromPoints();

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  uint32_t GetPickMask() override { return kPickMask; }
  int32_t GetPointType() override;
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
