#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new accent shape: its outline point by point on whatever surface lies below,
// closed by a right click (three points at least). The accent takes the tool's settings and
// is laid on the hosts under it by its first update. UI thread only.
class AddAccentShapeTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 37;
  static constexpr int32_t kCommandText = 1578;
  static constexpr int kCursorEntry = 100;
  static constexpr size_t kMinPoints = 3;
  // Points land on the ground and on every surface standing on it.
  static constexpr uint32_t kPickMask = 0x40000;
  static constexpr int kPreviewMode = 3;

  explicit AddAccentShapeTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
