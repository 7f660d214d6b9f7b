#pragma once

#include <cstdint>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

// The page of plan texts (and the photo's texts built on them): over the selected texts
// ("text-properties") or over a text tool's settings ("adding-text"). The plain panel: the
// text's rows open the formatted-text editor.
class CadTextPropDlg : public PropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 323;
  static constexpr int32_t kToolHelpTopic = 116;

  explicit CadTextPropDlg(const std::vector<Object*>& selection);
  CadTextPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return helpTopic_; }

 private:
  int32_t helpTopic_;
};

}  // namespace caldrix
