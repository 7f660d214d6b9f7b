#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of leader labels: over the selected labels ("label-properties") or over the label
// tool's settings ("adding-a-label"). The arrow size is offered only while an arrow is chosen.
// UI thread only.
class CadLabelPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 204;
  static constexpr int32_t kToolHelpTopic = 36;

  explicit CadLabelPropDlg(const std::vector<Object*>& selection);
  CadLabelPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return helpTopic_; }
  void UpdateControls() override;

 private:
  int32_t helpTopic_;
};

}  // namespace caldrix
