#pragma once

#include <cstdint>
#include <vector>

#include "photo/photoaccessorytool.h"

namespace caldrix {

// Places one photo light per click on the photograph's ground, with the tool page's model and
// light settings. UI thread only.
class AddPhotoLightTool : public AddPhotoAccessoryTool {
 public:
  static constexpr int kToolIndex = 144;
  static constexpr int kCommandId = 1517;

  explicit AddPhotoLightTool(int toolIndex = kToolIndex) : AddPhotoAccessoryTool(toolIndex) {}

  // Model and elevation as for any accessory, then the light settings.
  void ApplySettings(const Point3& point) override;
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
