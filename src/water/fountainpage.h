#pragma once

#include <cstdint>
#include <vector>

#include "water/waterfallpage.h"

namespace caldrix {

// The page of fountains, over the selection or over the tool's settings: the waterfall page
// with the fountain's help. UI thread only.
class FountainPropDlg : public WaterfallPropDlg {
 public:
  static constexpr int32_t kFountainTemplateHelpTopic = 27;
  static constexpr int32_t kFountainObjectHelpTopic = 179;

  explicit FountainPropDlg(const std::vector<Object*>& selection) : WaterfallPropDlg(selection) {}
  FountainPropDlg(std::vector<Prop>* props, int32_t typeId) : WaterfallPropDlg(props, typeId) {}

  int32_t GetHelpTopic() override {
    return isTemplate ? kFountainTemplateHelpTopic : kFountainObjectHelpTopic;
  }
};

}  // namespace caldrix
