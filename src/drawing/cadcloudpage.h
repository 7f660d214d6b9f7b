#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of revision clouds, over the selected clouds or over the creation tool's
// template: the outline page, with the button that turns the selected clouds into plain plan
// outlines in one undoable step. UI thread only.
class CadCloudPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 78;
  static constexpr int32_t kObjectHelpTopic = 278;

  explicit CadCloudPropDlg(const std::vector<Object*>& selection);
  CadCloudPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  // The outline page's handling, then the convert button; the page refreshes either way.
  void OnControlNotify(int32_t id) override;
};

}  // namespace caldrix
