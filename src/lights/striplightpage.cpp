/*
 * Enables the effect and point rows of the strip light page for the current selection, after the
 * base page has updated its own controls.
 */
#include "lights/striplightpage.h"

#include "lights/striplight.h"
#include "scene/scene.h"

namespace caldrix {

StripLightPropDlg::StripLightPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, StripLight::kEditPointsRow, StripLight::kPointTypeRow, -1) {}

StripLightPropDlg::StripLightPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, StripLight::kEditPointsRow, StripLight::kPointTypeRow,
                   -1) {}

void StripLightPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  bool effectless = false;
  for (Object* object : selection()) {
    auto* light = dynamic_cast<StripLight*>(object);
    // One strip without an effect disables speed and offset for the whole selection; with no strip
    // selected both stay enabled.
    if (light && light->effect == 0) effectless = true;
  }
  EnableControls(!effectless, StripLight::kFxSpeedRow, StripLight::kFxOffsetRow);
  // Outside point editing height and direction stay enabled; while points are edited they need a
  // selected one.
  bool pointsEnabled = true;
  if (Scene* scene = DesignScene(); scene && scene->SubObjectMode()) {
    std::vector<SubObjectEntry> points;
    scene->GetSelectedSubObjects(points);
    pointsEnabled = !points.empty();
  }
  EnableControls(pointsEnabled, StripLight::kHeightRow, StripLight::kDirectionRow);
}

}  // namespace caldrix
