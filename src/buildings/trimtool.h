#pragma once

#include <cstdint>

#include "buildings/buildingedgetools.h"

namespace caldrix {

class SnapCanvas;

// "Editace rohu stěn": switches the corner trim at one corner of the selected houses (data
// slot 3 of the corner's point). The corner nearer the cursor is hovered: the second half of a
// wall names the corner at its end. It is shown as a post half the wall height tall.
class TrimTool : public BuildingEdgeTool {
 public:
  static constexpr int kToolIndex = 81;
  static constexpr int kCommandId = 10735;
  static constexpr int32_t kDataSlot = 3;
  static constexpr float kPostWidth = 6.0f;
  static constexpr const char* kPostTexture = "data\\ui\\selline.dds";

  TrimTool() : BuildingEdgeTool(kToolIndex, kCommandId, kDataSlot, true) {}

  void UpdateHover(WindowPoint point) override;
  void Render() override;
  // The hovered corner's post, or with `ctrl` every corner's.
  void RenderCornersOn(SnapCanvas& canvas, bool ctrl);
};

}  // namespace caldrix
