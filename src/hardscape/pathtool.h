#pragma once

#include <cstdint>
#include <vector>

#include "hardscape/centrelinetool.h"

namespace caldrix {

class Path;

// Draws a new path along its centre line: each click adds a point, a right click ends it (two
// points at least); the outline is the line widened by the settings' path width, and the drawn
// line becomes the path's direction curve. UI thread only.
class AddPathTool : public AddCentrelineTool {
 public:
  static constexpr int kToolIndex = 39;
  static constexpr int32_t kCommandText = 1520;
  static constexpr int kCursorEntry = 36;

  explicit AddPathTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  int32_t GetPointType() override;
  // Paths are drawn on the ground only.
  uint32_t GetPickMask() override { return 0; }

  // The width of a new path from the settings (0 without the row).
  float GetPathWidth();
  // The path of the drawn centre line (closed: back to its start), not yet in the design;
  // null with fewer than two points.
  Path* BuildObject(bool closed);

 protected:
  float CentrelineWidth() override { return GetPathWidth(); }
  Object* MakeCentrelineObject(bool closed) override;
};

}  // namespace caldrix
