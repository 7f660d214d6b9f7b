#pragma once

#include <cstdint>
#include <vector>

#include "solids/geomobjpage.h"

namespace caldrix {

// Whether "Add caps" means anything for every loft in `selection`: a closed section on an
// open path (other objects do not count).
bool LoftCapsAllowed(const std::vector<Object*>& selection);

// The loft's page: the material sub-page, the section's point-editing toggle and shape
// options and the path's rows, over the selected lofts or over the tool's template.
class LoftPropDlg : public SolidPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 210;
  static constexpr int32_t kToolHelpTopic = 41;

  explicit LoftPropDlg(const std::vector<Object*>& selection);
  LoftPropDlg(std::vector<Prop>* props, int32_t typeId);

  // The shared point-editing controls, then "Add caps" only where it can close the ends.
  void UpdateControls() override;
};

}  // namespace caldrix
