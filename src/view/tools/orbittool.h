#pragma once

#include "view/tools/navdragtool.h"

namespace caldrix {

// Tool 4: orbits about the target with a left drag, in the perspective view only.
class OrbitTool : public NavDragTool {
 public:
  OrbitTool() : NavDragTool(4) {}
  void SetCursor() override;
  bool OnLButtonDown(WindowPoint point) override;
  bool SupportsView(int viewKind) override;
  int GetHelpTopic() override { return 221; }
  int GetCommandId() override { return 1702; }

 protected:
  void Drag() override;
};

}  // namespace caldrix
