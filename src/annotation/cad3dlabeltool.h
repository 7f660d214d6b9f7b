#pragma once

#include <cstdint>
#include <vector>

#include "annotation/labeltool.h"

namespace caldrix {

// Draws a 3D label: the leader point by point, the frame centred on the last point and the
// camera 24 units from the arrow tip toward -z (where the user turns it later). At the end the
// text editor asks for the text beside the frame (unless the "PromptText" option is 0), left
// aligned, an empty text accepted; Cancel keeps the label with the text it had. UI thread only.
class AddCad3DLabelTool : public AddLabelTool {
 public:
  static constexpr int kToolIndex = 131;
  static constexpr int32_t kCommandId = 1667;
  static constexpr int kCursorEntry = 68;
  // How far from the arrow tip the camera point starts.
  static constexpr float kCameraOffset = 24.0f;

  explicit AddCad3DLabelTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  void SetUpLabel(Object& label, const std::vector<Point3>& points,
                  const std::vector<int32_t>& types) override;
  bool AskText(Object& label) override;
};

}  // namespace caldrix
