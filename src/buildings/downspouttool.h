#pragma once

#include <cstdint>
#include <vector>

#include "buildings/wallobjecttool.h"
#include "objects/prop.h"

namespace caldrix {

// "Okapová roura" on the Stavba page: hangs a rain pipe on a wall of an existing house.
class AddDownspoutTool : public AddWallObjectTool {
 public:
  static constexpr int kToolIndex = 23;
  static constexpr int32_t kCommandText = 1615;

  explicit AddDownspoutTool(int toolIndex = kToolIndex)
      : AddWallObjectTool(toolIndex, kCommandText) {}

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

 protected:
  // The pipe's settings from the tool's page.
  void ApplySettings(Object& object) override;
  void HangOn(Object& object, Object& building, const Point3& point) override;
};

}  // namespace caldrix
