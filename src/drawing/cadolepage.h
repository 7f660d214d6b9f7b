#pragma once

#include <cstdint>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

// The page of embedded documents: size, angle, transparency, flips, the aspect lock, the
// transparent background and the border; "Open..." (one object selected) says that embedded
// documents cannot be edited on this system. UI thread only.
class CadOlePropDlg : public PropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 51;
  static constexpr int32_t kObjectHelpTopic = 168;
  static constexpr uint32_t kNotAvailableText = 16210;

  explicit CadOlePropDlg(const std::vector<Object*>& selection);
  CadOlePropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void RefreshControls() override;
  void OnButton(int32_t id) override;
};

}  // namespace caldrix
