#pragma once

#include <cstdint>
#include <vector>

#include "solids/geomobjpage.h"

namespace caldrix {

// Whether "Add caps" means anything for every loft in `selection`: a closed section on an
// open path (other objects do not count).
bool LoftCapsAllowed(const std::vector<Object*>& selection);

// The loft's page: the material sub-page, the section's point-editing toggle and shape
// options and the path's rows with a point-editing toggle of its own, over the selected lofts
// or over the tool's template. One outline is edited at a time: pressing one toggle lets the
// other go. UI thread only.
class LoftPropDlg : public SolidPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 210;
  static constexpr int32_t kToolHelpTopic = 41;

  explicit LoftPropDlg(const std::vector<Object*>& selection);
  LoftPropDlg(std::vector<Prop>* props, int32_t typeId);
  // Editing ends with the page: the selected lofts edit nothing any more (unless the design
  // stays in point-edit mode, which rebuilds the page).
  ~LoftPropDlg() override;

  // The shared controls, then the two toggles from the lofts' edit target, the curve types,
  // path heights and scales by what is being edited, and "Add caps" only where it can close
  // the ends.
  void UpdateControls() override;
  // The two point-editing toggles switch the design's point-edit mode and the lofts' edit
  // target; other controls go to the shared page. The page is refreshed after each.
  void OnControlNotify(int32_t id) override;

 private:
  // The edit target of the first selected loft (none without one).
  int32_t SelectedTarget() const;
  void SetTarget(int32_t target);
};

}  // namespace caldrix
