#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of retaining walls, over the selected walls or over the creation tool's settings:
// the shape page with point editing, the coping and wall materials, and the toggle that
// switches to dragging the ends of the terrain cut. UI thread only.
class RetWallPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 277;
  static constexpr int32_t kToolHelpTopic = 77;

  explicit RetWallPropDlg(const std::vector<Object*>& selection);
  RetWallPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;

 private:
  // Whether any selected wall has the coping kind, or a closed outline.
  bool AnyCoping(int32_t kind) const;
  bool AnyClosed() const;
  bool Checked(int32_t id);
  void ToggleCutEnds();
};

}  // namespace caldrix
