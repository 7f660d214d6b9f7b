#pragma once

#include "view/tools/tool.h"

namespace caldrix {

// The navigation tools (pan, zoom, zoom rectangle, orbit) move the view only; each keeps the
// base's other handlers, so the right-button orbit, the wheel and the keys still work while
// it is current.

// What the pan, zoom and orbit tools share: a left press captures, every move while
// captured applies the tool's drag from the saved camera with the whole movement since the
// press, the release ends it; the wheel and the keys rest while the capture is held.
class NavDragTool : public Tool {
 public:
  bool OnLButtonDown(WindowPoint point) override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  bool OnMouseWheel(WindowPoint screenPoint, int delta) override;
  bool ScrollByKeys() override;

 protected:
  explicit NavDragTool(int toolIndex) : Tool(toolIndex) {}
  virtual void Drag() = 0;
};

}  // namespace caldrix
