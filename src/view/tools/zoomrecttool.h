#pragma once

#include "view/tools/tool.h"

namespace caldrix {

// Tool 3: zooms onto a dragged rectangle, in every view but the perspective one.
class ZoomRectTool : public Tool {
 public:
  // Rectangles this small or smaller (either side) do nothing.
  static constexpr int kMinSide = 8;

  ZoomRectTool() : Tool(3) {}
  void SetCursor() override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  bool IsIdle() override { return !captured_; }
  void OnTick() override;
  void Render() override;
  bool SupportsView(int viewKind) override;
  int GetHelpTopic() override { return 349; }
  int GetCommandId() override { return 1713; }

  // The rectangle being dragged, clipped to the viewport's client area: {left, top, right,
  // bottom}. False while none is dragged.
  bool ClippedRect(int out[4]) const;
};

}  // namespace caldrix
