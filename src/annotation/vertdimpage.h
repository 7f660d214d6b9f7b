#pragma once

#include <cstdint>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

// The page of vertical dimensions, a plain property page. Over the tool's settings it answers
// the help topic "adding-a-vertical-dimension", over placed ones "vertical-dimension-properties".
// UI thread only.
class VertDimPropDlg : public PropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 100;
  static constexpr int32_t kObjectHelpTopic = 340;

  explicit VertDimPropDlg(const std::vector<Object*>& selection) { ConstructForObjects(selection); }
  VertDimPropDlg(std::vector<Prop>* props, int32_t typeId) { ConstructForProps(props, typeId); }

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
