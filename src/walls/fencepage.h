#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The fence's page, over the selected fences or over the fence tool's settings: the outline
// controls, the style values, and "Save Style..." for a single fence. UI thread only.
class FencePropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 177;
  static constexpr int32_t kToolHelpTopic = 25;

  explicit FencePropDlg(const std::vector<Object*>& selection);
  FencePropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;

 private:
  void SaveStyleAs();
};

}  // namespace caldrix
