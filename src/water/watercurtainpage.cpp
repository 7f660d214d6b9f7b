/*
 * Refreshes the outline page first, then opens or closes three row ranges from the selected
 * curtains' settings and the scene's point selection.
 */
#include "water/watercurtainpage.h"

#include "scene/scene.h"
#include "water/watercurtain.h"

namespace caldrix {

WaterCurtainPropDlg::WaterCurtainPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, WaterCurtain::kEditPointsRow, WaterCurtain::kPointTypeRow,
                   -1) {}

WaterCurtainPropDlg::WaterCurtainPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, WaterCurtain::kEditPointsRow, WaterCurtain::kPointTypeRow,
                   -1) {}

void WaterCurtainPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  bool sheet = false;
  bool lightOff = false;
  for (Object* object : selection()) {
    const auto* curtain = dynamic_cast<const WaterCurtain*>(object);
    if (!curtain) continue;
    // One sheet among several rain curtains is enough to close the spacing row.
    sheet = sheet || curtain->pattern != 0;
    lightOff = lightOff || curtain->onTime == 0;
  }
  // A tool's page has no objects: every row stays open.
  EnableControls(isTemplate || !sheet, WaterCurtain::kSpacingRow, WaterCurtain::kSpacingRow);
  // Outside point editing the height row stays open; within it, an empty point selection closes
  // the row.
  bool pointsEnabled = true;
  if (Scene* scene = DesignScene(); scene && scene->SubObjectMode()) {
    std::vector<SubObjectEntry> points;
    scene->GetSelectedSubObjects(points);
    pointsEnabled = !points.empty();
  }
  EnableControls(pointsEnabled, WaterCurtain::kHeightRow, WaterCurtain::kHeightRow);
  // The range starts at row 28, past the on-time row 27, so a light that is off can be switched on
  // again.
  EnableControls(isTemplate || !lightOff, WaterCurtain::kColorRow, WaterCurtain::kEffectOffsetRow);
}

}  // namespace caldrix
