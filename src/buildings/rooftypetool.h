#pragma once

#include <cstdint>

#include "buildings/buildingedgetools.h"

namespace caldrix {

class SnapCanvas;

// "Upravit druh střechy": a click on a wall of a selected house steps the roof over that wall
// (data slot 0 of the wall's start point): hip, gable, gable without eave, hip below the pitch
// break, gable below it, then hip again; a house built the old way only alternates hip and
// gable. Only the hovered wall is highlighted; Ctrl does nothing more.
class RoofTypeTool : public BuildingEdgeTool {
 public:
  static constexpr int kToolIndex = 79;
  static constexpr int kCommandId = 1801;
  static constexpr int32_t kDataSlot = 0;

  RoofTypeTool() : BuildingEdgeTool(kToolIndex, kCommandId, kDataSlot, false) {}

  void Render() override;
  void ToggleEdge(bool /*ctrl*/) override { BuildingEdgeTool::ToggleEdge(false); }
};

}  // namespace caldrix
