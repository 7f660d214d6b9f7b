#pragma once

#include <cstdint>
#include <vector>

#include "annotation/labeltool.h"

namespace caldrix {

// Draws a leader label: the leader point by point, the text of the settings centred on the
// last point. At the end the text editor asks for the text (unless the "PromptText" option is
// 0), alignment offered and an empty text accepted; Cancel drops the label. UI thread only.
class AddCadLabelTool : public AddLabelTool {
 public:
  static constexpr int kToolIndex = 127;
  static constexpr int32_t kCommandId = 1663;
  static constexpr int kCursorEntry = 67;

  explicit AddCadLabelTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  void SetUpLabel(Object& label, const std::vector<Point3>& points,
                  const std::vector<int32_t>& types) override;
  bool AskText(Object& label) override;
};

}  // namespace caldrix
