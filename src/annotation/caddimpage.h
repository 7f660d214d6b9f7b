#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of linear dimensions: over the selected dimensions ("linear-dimension-properties")
// or over the creation tool's settings ("adding-a-linear-dimension"). Its one control of its
// own is the point-editing toggle (row 16). UI thread only.
class CadDimPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 208;
  static constexpr int32_t kToolHelpTopic = 40;

  explicit CadDimPropDlg(const std::vector<Object*>& selection);
  CadDimPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return helpTopic_; }

 private:
  int32_t helpTopic_;
};

}  // namespace caldrix
