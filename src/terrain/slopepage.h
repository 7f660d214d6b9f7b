#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The slope's page: rise and run, the angle and grade they make, the line style and the
// foot line's point editing.
class SlopePropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 89;
  static constexpr int32_t kObjectHelpTopic = 306;

  explicit SlopePropDlg(const std::vector<Object*>& selection);
  SlopePropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
