#pragma once

#include <cstdint>

#include "objects/typeids.h"
#include "walls/hunggatetool.h"

namespace caldrix {

class Building;

// The base of the tools that set a door or a window into a house wall. It works while a house
// is visible: a preview follows the cursor along the wall of the house under it, or the
// nearest wall of the selected houses (of any house when none is selected), and a click adds
// it as one undoable creation; with Ctrl held the tool stays for more. UI thread only.
class AddWallObjectTool : public AddHungGateTool {
 public:
  static constexpr uint32_t kHouseNameText = 6073;

  AddWallObjectTool(int toolIndex, int32_t commandText)
      : AddHungGateTool(toolIndex, commandText, {{kBuildingTypeId}, {kHouseNameText}}) {}

 protected:
  int32_t HostTypeId() override;
  void ApplySettings(Object& object) override;
  void HangOn(Object& object, Object& building, const Point3& point) override;
  void HangNearest(Object& object, const Point3& point) override;
};

}  // namespace caldrix
