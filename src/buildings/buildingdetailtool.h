#pragma once

#include <cstdint>
#include <vector>

#include "buildings/wallobjecttool.h"

namespace caldrix {

// "Doplňky stavby" on the Stavba page: fixes a library detail to an existing house, on the
// wall under the cursor or, for a roof detail, on the roof under it. A roof detail off every
// roof is not added. UI thread only.
class AddBuildingDetailTool : public AddWallObjectTool {
 public:
  static constexpr int kToolIndex = 22;
  static constexpr int32_t kCommandText = 1614;

  explicit AddBuildingDetailTool(int toolIndex = kToolIndex)
      : AddWallObjectTool(toolIndex, kCommandText) {}

  // The settings take the attach mode and elevation of their model before the tool starts.
  bool Activate() override;
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

 protected:
  void ApplySettings(Object& object) override;
  void HangOn(Object& object, Object& building, const Point3& point) override;
  void HangNearest(Object& object, const Point3& point) override;
};

}  // namespace caldrix
