#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The custom model's page over the selected models ("custom-model-properties"): the plain
// panel over the object's rows.
class CustomModelPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kHelpTopic = 145;

  explicit CustomModelPropDlg(const std::vector<Object*>& selection);

  int32_t GetHelpTopic() override { return kHelpTopic; }
};

}  // namespace caldrix
