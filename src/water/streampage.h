#pragma once

#include <cstdint>
#include <vector>

#include "water/rockedgepage.h"

namespace caldrix {

// The page of streams, over the selected streams or over the stream tool's settings: to the
// rock border's page it adds "Editace průběhu toku", which puts the flow path under the point
// tools (the outline's point editing and rock editing end) and shows its arrows. UI thread
// only.
class StreamPropDlg : public RockEdgePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 93;
  static constexpr int32_t kObjectHelpTopic = 313;

  explicit StreamPropDlg(const std::vector<Object*>& selection);
  StreamPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  // Enters flow-path editing (the design's point editing on) or leaves it.
  void ToggleFlowEditing();

 protected:
  void OnEditModeLeft() override;
};

}  // namespace caldrix
