#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one garden light per click (the palette's light button): a preview light with the
// tool page's model and light settings follows the cursor; a model that sticks to surfaces is
// turned to face the surface under it. UI thread only.
class AddLightTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 51;
  static constexpr int kCommandId = 1517;

  explicit AddLightTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  void ApplySettings(const Point3& point) override;
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

// Places one street light per click, at the cursor, never stuck to surfaces.
class AddStreetLightTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 97;
  static constexpr int kCommandId = 1571;

  explicit AddStreetLightTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  void ApplySettings(const Point3& point) override;
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
