#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

class Object;

// The page of downspouts, over the selected downspouts or the downspout tool's settings: the
// height row is open only while the height is not worked out from the house. UI thread only.
class DownspoutPropDlg : public PropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 24;
  static constexpr int32_t kObjectHelpTopic = 156;

  explicit DownspoutPropDlg(const std::vector<Object*>& selection);
  DownspoutPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void RefreshControls() override;
  void OnControl(int32_t id, const std::string& text, bool final) override;

 private:
  void ApplyRules();
};

}  // namespace caldrix
