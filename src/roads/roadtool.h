#pragma once

#include <cstdint>
#include <vector>

#include "hardscape/centrelinetool.h"

namespace caldrix {

class Road;

// Draws a new road along its centre line: each click adds a point, a right click ends it (two
// points at least), a click on the first point of three or more closes it; the outline is the
// line widened by the settings' road width. UI thread only.
class AddRoadTool : public AddCentrelineTool {
 public:
  static constexpr int kToolIndex = 90;
  static constexpr int32_t kCommandText = 1569;
  static constexpr int kCursorEntry = 94;

  explicit AddRoadTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  int32_t GetPointType() override;
  uint32_t GetPickMask() override { return 0x10000u; }

  // The width of a new road from the settings (0 without the row).
  float GetRoadWidth();
  // The road of the drawn centre line (closed: back to its start), not yet in the design;
  // null with fewer than two points.
  Road* CreateRoad(bool closed);

  const std::vector<Point3>& outlinePoints() const { return outlinePoints_; }

 protected:
  float CentrelineWidth() override { return GetRoadWidth(); }
  Object* MakeCentrelineObject(bool closed) override;
};

}  // namespace caldrix
