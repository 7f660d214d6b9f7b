/*
 * Enables or greys the lamp's light rows according to the ticks and the effect choice. A full
 * refresh and a change to one of the three deciding rows both end in ApplyRules, after the base
 * class has done its part.
 */
#include "buildings/buildinglightpage.h"

#include "buildings/buildinglight.h"
#include "lights/lightsource.h"

namespace caldrix {

void BuildingLightPropDlg::RefreshControls() {
  WallObjectPropDlg::RefreshControls();
  ApplyRules();
}

void BuildingLightPropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  WallObjectPropDlg::OnControl(id, text, final);
  if (id == LightSource::kSetRangeId || id == LightSource::kUseIesId || id == LightSource::kEffectId)
    ApplyRules();
}

void BuildingLightPropDlg::ApplyRules() {
  const bool hasSetRange = FindControl(LightSource::kSetRangeId) != nullptr;
  EnableControls(hasSetRange && IsTicked(LightSource::kSetRangeId), LightSource::kRangeId,
                 LightSource::kRangeId);
  EnableControls(!IsTicked(LightSource::kUseIesId), LightSource::kBeamAngleId,
                 LightSource::kCastShadowsId);
  // One selected light with effect 0 is enough to grey the rows for the whole selection. With
  // nothing selected the list decides, its index 0 meaning no effect.
  bool effects = true;
  for (Object* object : selection())
    if (object->IsKindOf(BuildingLight::TypeId) && static_cast<BuildingLight*>(object)->light.effect == 0)
      effects = false;
  if (selection().empty()) effects = ListIndex(LightSource::kEffectId) > 0;
  EnableControls(effects, LightSource::kEffectSpeedId, LightSource::kEffectOffsetId);
}

}  // namespace caldrix
