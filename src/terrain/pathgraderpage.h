#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The path grader's page: taper, line style and the two kinds of point editing, of the
// outline ("Editace bodů") and of the height line ("Edit Heights"), whose point type and
// height rows show only while its points are edited. UI thread only.
class PathGraderPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 58;
  static constexpr int32_t kObjectHelpTopic = 229;

  explicit PathGraderPropDlg(const std::vector<Object*>& selection);
  PathGraderPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  // Switches height editing on when it is off and off when it is on.
  void ToggleEditHeights();
  // The edit mode of the first grader, as far as the design's point-edit mode allows it.
  int32_t GetEditMode();
  void SetEditMode(int32_t mode);
};

}  // namespace caldrix
