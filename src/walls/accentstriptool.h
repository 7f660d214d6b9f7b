#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new accent strip: its line point by point on whatever surface lies below, ended by
// a right click (two points at least), closed when the drawing closes it. The strip takes the
// tool's settings and is laid on the hosts under it by its first update. UI thread only.
class AddAccentStripTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 36;
  static constexpr int32_t kCommandText = 1577;
  static constexpr int kCursorEntry = 99;
  static constexpr size_t kMinPoints = 2;
  // Points land on the ground and on every surface standing on it.
  static constexpr uint32_t kPickMask = 0x40000;
  static constexpr int kPreviewMode = 3;

  explicit AddAccentStripTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
