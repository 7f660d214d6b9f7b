#pragma once

#include "view/tools/navdragtool.h"

namespace caldrix {

// Tool 1: pans with a left drag.
class PanTool : public NavDragTool {
 public:
  PanTool() : NavDragTool(1) {}
  void SetCursor() override;
  int GetHelpTopic() override { return 227; }
  int GetCommandId() override { return 1703; }

 protected:
  void Drag() override;
};

}  // namespace caldrix
