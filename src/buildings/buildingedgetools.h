#pragma once

#include <cstdint>

#include "view/tools/toggletool.h"

namespace caldrix {

class Building;

// The base of the tools that change one wall or corner of the selected houses by a click (the
// house page's roof type, siding, trim, gutter and veneer buttons select them). A plain click
// steps the clicked point's value by the house's edit mode, which the page set; Ctrl+click
// gives every point one value. Each click is one undo step named by the tool's text. Houses
// built the old way ("Staré varianty") offer nothing to the tools that set `kRefusesLegacy`.
class BuildingEdgeTool : public ToggleTool {
 public:
  static constexpr int kCursorHover = 70;
  static constexpr int kCursorIdle = 13;

  BuildingEdgeTool(int toolIndex, int commandId, int32_t dataSlot, bool refusesLegacy)
      : ToggleTool(toolIndex),
        commandId_(commandId),
        dataSlot_(dataSlot),
        refusesLegacy_(refusesLegacy) {}

  int GetCommandId() override { return commandId_; }
  bool AcceptsType(int32_t typeId) override;
  void UpdateHover(WindowPoint point) override;
  void SetHoverCursor() override { SetCursorEntry(kCursorHover); }
  void SetIdleCursor() override { SetCursorEntry(kCursorIdle); }
  // A plain click: the house's own step; with Ctrl every point gets CtrlValue.
  void ToggleEdge(bool ctrl) override;

  int32_t dataSlot() const { return dataSlot_; }

 protected:
  // The value every point takes on a Ctrl+click on a point whose value is `clicked`: the
  // opposite of it.
  virtual float CtrlValue(const Building& building, float clicked);
  // The hovered house, or null.
  Building* HoveredBuilding() const;
  // Drops the hover of a house built the old way when this tool refuses those.
  void RefuseLegacyHover();

 private:
  int commandId_;
  int32_t dataSlot_;
  bool refusesLegacy_;
};

// "Editace stěny": steps a wall's siding to the next enabled siding material; Ctrl+click gives
// every wall the enabled kind after the clicked wall's.
class SidingTool : public BuildingEdgeTool {
 public:
  static constexpr int kToolIndex = 80;
  static constexpr int kCommandId = 10733;
  static constexpr int32_t kDataSlot = 2;

  SidingTool() : BuildingEdgeTool(kToolIndex, kCommandId, kDataSlot, true) {}

 protected:
  float CtrlValue(const Building& building, float clicked) override;
};

// "Editace okapů": switches the gutter of a wall.
class GutterTool : public BuildingEdgeTool {
 public:
  static constexpr int kToolIndex = 82;
  static constexpr int kCommandId = 10737;
  static constexpr int32_t kDataSlot = 4;

  GutterTool() : BuildingEdgeTool(kToolIndex, kCommandId, kDataSlot, true) {}
};

// "Editace obezdívky": switches the veneer of a wall.
class VeneerTool : public BuildingEdgeTool {
 public:
  static constexpr int kToolIndex = 83;
  static constexpr int kCommandId = 10739;
  static constexpr int32_t kDataSlot = 5;

  VeneerTool() : BuildingEdgeTool(kToolIndex, kCommandId, kDataSlot, true) {}
};

}  // namespace caldrix
