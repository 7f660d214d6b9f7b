#pragma once

#include <cstdint>
#include <vector>

#include "solids/geomobjpage.h"

namespace caldrix {

// The extrusion's page: the material sub-page, the point-editing toggle and the outline's
// shape options, over the selected extrusions ("extrusion-properties") or over the tool's
// template ("adding-an-extrusion").
class ExtrusionPropDlg : public SolidPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 174;
  static constexpr int32_t kToolHelpTopic = 52;

  explicit ExtrusionPropDlg(const std::vector<Object*>& selection);
  ExtrusionPropDlg(std::vector<Prop>* props, int32_t typeId);
};

}  // namespace caldrix
