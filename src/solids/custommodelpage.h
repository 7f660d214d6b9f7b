#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

class CustomModel;

// The custom model's page over the selected models ("custom-model-properties"): the model's
// rows with its editing controls. Two toggles switch point or triangle editing (at most one
// is pressed); the triangle commands (select connected, select same material, flip,
// smoothness) show in triangle editing and act on the selected triangles; the material rows
// follow what is being edited. Objects of other kinds in the selection are skipped. UI thread
// only.
class CustomModelPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kHelpTopic = 145;
  static constexpr int32_t kTemplateHelpTopic = 139;

  explicit CustomModelPropDlg(const std::vector<Object*>& selection);
  // The models leave their edit mode with the page, unless the design stays in point-edit
  // mode (a change of the sub-selection rebuilds the page, which carries on editing).
  ~CustomModelPropDlg() override;

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kHelpTopic; }
  // The rows' values, then the edit mode from the first model and the design's point-edit
  // mode, and which rows show and take input in it.
  void UpdateControls() override;
  // The point-editing toggle; the triangle toggle lets it go first.
  void ToggleEditPoints() override;
  void ToggleEditTriangles();
  void OnControlNotify(int32_t id) override;

  // Every model of the selection takes `mode`, its editable mesh made first when editing.
  void SetEditMode(int32_t mode);
  // Executes a flip of the target triangles.
  void FlipTriangles();
  // Asks for the smoothness and executes the smoothing of the target triangles.
  void SetSmoothness();

 private:
  std::vector<CustomModel*> Models() const;
  // Toggle `id` switches the design's point-edit mode with `mode` as the models' edit mode.
  void ToggleMode(int32_t id, int32_t mode);
};

}  // namespace caldrix
