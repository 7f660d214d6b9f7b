#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

class AnimObj;

// The animated objects' page: the box, the start delay and preview, the path rows and the
// spin. The path rows show only when every selected object follows its path; the per-point
// rows (hold time, speed, smooth stop and start) are enabled only while path points are
// selected in point editing, and the elevation only where the point heights can be edited.
class AnimObjPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 47;
  static constexpr int32_t kObjectHelpTopic = 122;

  explicit AnimObjPropDlg(const std::vector<Object*>& selection);
  AnimObjPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  // True when every selected animated object follows its path; `pointEditing` tells whether
  // point editing applies as well.
  bool PathState(bool& pointEditing);
  void UpdateControls() override;
  bool GetEditPointsState(bool& allowed) override;

 private:
  std::vector<AnimObj*> AnimObjs() const;
};

}  // namespace caldrix
