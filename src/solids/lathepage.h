#pragma once

#include <cstdint>
#include <vector>

#include "solids/geomobjpage.h"

namespace caldrix {

// Whether "Add caps" means anything for every lathe in `selection` (other objects do not
// count): a closed outline turned part way gets end faces, an open one turned full circle
// gets discs; the other two never take caps.
bool LatheCapsAllowed(const std::vector<Object*>& selection);

// The lathe's page: the material sub-page, the point-editing toggle and the outline's shape
// options, over the selected lathes or over the tool's template.
class LathePropDlg : public SolidPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 206;
  static constexpr int32_t kToolHelpTopic = 38;

  explicit LathePropDlg(const std::vector<Object*>& selection);
  LathePropDlg(std::vector<Prop>* props, int32_t typeId);

  // The shared point-editing controls, then "Add caps" only where it can close the ends.
  void UpdateControls() override;
};

}  // namespace caldrix
