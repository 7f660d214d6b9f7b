#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of radial dimensions: over the selected dimensions ("radial-dimension-properties")
// or over the creation tool's settings ("adding-a-radial-dimension"). Its one control of its
// own is the point-editing toggle (row 18). UI thread only.
class CadRadialDimPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 267;
  static constexpr int32_t kToolHelpTopic = 72;

  explicit CadRadialDimPropDlg(const std::vector<Object*>& selection);
  CadRadialDimPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return helpTopic_; }

 private:
  int32_t helpTopic_;
};

}  // namespace caldrix
