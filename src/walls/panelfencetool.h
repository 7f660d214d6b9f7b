#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "walls/fencetool.h"
#include "walls/hunggatetool.h"
#include "walls/panelfence.h"
#include "walls/panelfencegate.h"

namespace caldrix {

// Draws a new panel fence point by point, as the fence tool draws a fence: a right click ends
// it (two points at least), a click on the first point closes it there. The fence takes its
// panel model, elevation and stepping from the tool's settings. UI thread only.
class AddPanelFenceTool : public AddFenceTool {
 public:
  static constexpr int kToolIndex = 27;
  static constexpr int32_t kCommandText = 1598;
  static constexpr int kCursorEntry = 22;

  explicit AddPanelFenceTool(int toolIndex = kToolIndex) : AddFenceTool(toolIndex) {}

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  void Finish(bool closed) override;
};

// Hangs a panel gate in an existing panel fence. UI thread only.
class AddPanelFenceGateTool : public HungGateToolOf<PanelFenceGate, PanelFence> {
 public:
  static constexpr int kToolIndex = 28;
  static constexpr int32_t kCommandText = 1599;
  static constexpr uint32_t kFenceNameText = 8339;

  explicit AddPanelFenceGateTool(int toolIndex = kToolIndex)
      : HungGateToolOf(toolIndex, kCommandText, kFenceNameText) {}
};

}  // namespace caldrix
