#pragma once

#include "view/tools/navdragtool.h"

namespace caldrix {

// Tool 2: zooms about the press point by the vertical movement of a left drag.
class ZoomTool : public NavDragTool {
 public:
  ZoomTool() : NavDragTool(2) {}
  void SetCursor() override;
  int GetHelpTopic() override { return 351; }
  int GetCommandId() override { return 1712; }

 protected:
  void Drag() override;
};

}  // namespace caldrix
