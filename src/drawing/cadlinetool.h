#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a straight plan line with two clicks; the line is made at the second click and keeps the
// points' heights. Its look comes from the line kind's page. One undoable step. UI thread only.
class AddCadLineTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 116;
  static constexpr int32_t kCommandText = 1651;
  static constexpr int kCursorEntry = 55;

  explicit AddCadLineTool(int toolIndex = kToolIndex);

  int32_t GetPageTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  // The second point makes the line at once.
  void OnPointAdded() override;
  // Only a line of two points is previewed: one point shows nothing.
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
