#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of accent shapes, over the selected accents or over the creation tool's settings:
// the material with its plan look, the outline's point editing, and the border rows, enabled
// only while "Add border" is ticked. UI thread only.
class AccentShapePropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 6;
  static constexpr int32_t kToolHelpTopic = 44;

  explicit AccentShapePropDlg(const std::vector<Object*>& selection);
  AccentShapePropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

// The page of accent strips: the shape page's rows, and the corner-style toggles, enabled in
// point editing while a point is selected and shown only there. UI thread only.
class AccentStripPropDlg : public AccentShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 7;
  static constexpr int32_t kToolHelpTopic = 45;

  explicit AccentStripPropDlg(const std::vector<Object*>& selection)
      : AccentShapePropDlg(selection) {}
  AccentStripPropDlg(std::vector<Prop>* props, int32_t typeId)
      : AccentShapePropDlg(props, typeId) {}

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

}  // namespace caldrix
