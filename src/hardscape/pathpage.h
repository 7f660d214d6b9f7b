#pragma once

#include <cstdint>
#include <vector>

#include "terrain/regionpage.h"

namespace caldrix {

// The page of paths, over the selected paths or over the path creation tool's settings: the
// ground area's page (with its border edit toggle) and the "Edit Direction" toggle, which puts the
// selected paths into direction editing, where the point tools act on the direction curve instead
// of the outline; the direction rows follow the "custom material direction" check box. UI thread
// only.
class PathPropDlg : public RegionPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 230;
  static constexpr int32_t kToolHelpTopic = 57;

  explicit PathPropDlg(const std::vector<Object*>& selection);
  PathPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  // Enters direction editing when it is off (releasing the border and outline point editing)
  // and leaves it when it is on.
  void ToggleDirectionEdit();
};

}  // namespace caldrix
