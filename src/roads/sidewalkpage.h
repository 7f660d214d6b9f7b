#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of sidewalks, over the selected sidewalks or over the sidewalk settings: the shape
// page with point editing, the slab's look and the sidewalk's rows. The curb rows are greyed
// while a selected sidewalk has no curb. UI thread only.
class SidewalkPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 304;
  static constexpr int32_t kToolHelpTopic = 87;

  explicit SidewalkPropDlg(const std::vector<Object*>& selection);
  SidewalkPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

// The page of curbs, over the selected curbs or over the curb tool's settings: the shape page
// with point editing and the curb's look. UI thread only.
class CurbPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 143;
  static constexpr int32_t kToolHelpTopic = 18;

  explicit CurbPropDlg(const std::vector<Object*>& selection);
  CurbPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
