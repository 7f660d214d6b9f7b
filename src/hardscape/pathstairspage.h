#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The path stairs' page, over the selected flights or over the creation tool's template:
// the outline controls and the rows that follow their check boxes. UI thread only.
class PathStairsPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 231;
  static constexpr int32_t kToolHelpTopic = 108;
  static constexpr int kCustomMaterialDialog = 4010;

  explicit PathStairsPropDlg(const std::vector<Object*>& selection);
  PathStairsPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  // Pressed only while the path's points are edited: outline editing releases it.
  bool GetEditPointsState(bool& allowed) override;

  // The shown flights' edit mode: 0 on the template page or outside point editing, else 1
  // (the path) or 2 (the outline, only while the outline is used).
  int32_t GetEditMode();
  void SetEditMode(int32_t mode);

 private:
  void ToggleOutlineEdit();
  void ResetOutline();
  // Saves the flight's railing as a style file in the user's custom styles.
  void SaveRailingStyleAs();
  // True when every shown flight has model balusters, all of one source model.
  bool CanEditBalusterMaterials();
  // 1 ticked, 0 unticked or mixed, -1 no such row.
  int CheckState(int32_t id);
};

}  // namespace caldrix
