#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

// The gate's page, over the selected gates or over the gate tool's settings: the model, its
// size and opening angle; the height is the fence's while "UseFenceHeight" is on. UI thread
// only.
class FenceGatePropDlg : public PropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 176;
  static constexpr int32_t kToolHelpTopic = 26;

  explicit FenceGatePropDlg(const std::vector<Object*>& selection);
  FenceGatePropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void RefreshControls() override;
  void OnControl(int32_t id, const std::string& text, bool final) override;

 private:
  void UpdateControls();
};

}  // namespace caldrix
