#pragma once

#include <cstdint>
#include <vector>

#include "solids/geomobjpage.h"

namespace caldrix {

// The lathe's page: the material sub-page, the point-editing toggle and the outline's shape
// options, over the selected lathes or over the tool's template.
class LathePropDlg : public SolidPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 206;
  static constexpr int32_t kToolHelpTopic = 38;

  explicit LathePropDlg(const std::vector<Object*>& selection);
  LathePropDlg(std::vector<Prop>* props, int32_t typeId);
};

}  // namespace caldrix
