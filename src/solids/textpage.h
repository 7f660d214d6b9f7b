#pragma once

#include <cstdint>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

// The 3D text's page: over the selected texts ("3d-text-properties") or over the text tool's
// template ("adding-3d-text"). The plain panel: the text has no material row and no outline.
class TextPropDlg : public PropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 5;
  static constexpr int32_t kToolHelpTopic = 10;

  explicit TextPropDlg(const std::vector<Object*>& selection);
  TextPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return helpTopic_; }

 private:
  int32_t helpTopic_;
};

}  // namespace caldrix
