#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of stepping-stone paths, over the selected paths or over the creation tool's
// settings: the angle row shows only while every stone keeps the fixed orientation, the
// "Explode" button breaks the selected paths into separate stones (one undo step), and the
// model chooser's button opens the editor of the stone's materials. UI thread only.
class StonePathPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 312;
  static constexpr int32_t kToolHelpTopic = 92;
  static constexpr int kCustomMaterialDialog = 4010;

  explicit StonePathPropDlg(const std::vector<Object*>& selection);
  StonePathPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  // Breaks the selected stepping-stone paths of the design into stones; false when none is
  // selected (nothing is filed).
  bool ExplodeSelection();
};

}  // namespace caldrix
