#include "lights/lightpage.h"

#include "lights/light.h"
#include "lights/lightsource.h"
#include "objects/object.h"

namespace caldrix {

namespace {

// The last light row, past the effect offset (the page's own rows end there).
constexpr int32_t kLastLightRow = 116;

// A check row ticked in every selected object (a mixed state counts as not ticked).
bool Ticked(const std::vector<Prop>& props, int32_t id) {
  const int index = FindPropIndex(props, id);
  return index >= 0 && props[static_cast<size_t>(index)].value == "1";
}

}  // namespace

void LightPropDlg::UpdateControls() {
  AccessoryPropDlg::UpdateControls();
  int lights = 0;
  int withoutEmitters = 0;
  bool allEffects = true;
  for (Object* object : selection()) {
    if (!object->IsKindOf(Light::TypeId)) continue;
    const auto* light = static_cast<const Light*>(object);
    ++lights;
    if (light->light.emitters.empty()) ++withoutEmitters;
    if (light->light.effect == 0) allEffects = false;
  }
  const bool show = lights == 0 || withoutEmitters < lights;
  if (!ShowControls(show, LightSource::kBrightnessId, kLastLightRow) || !show) return;
  const bool setRange = Ticked(props(), LightSource::kSetRangeId);
  ShowControls(setRange, LightSource::kRangeId, LightSource::kRangeId);
  EnableControls(setRange, LightSource::kRangeId, LightSource::kRangeId);
  EnableControls(!Ticked(props(), LightSource::kUseIesId), LightSource::kBeamAngleId,
                 LightSource::kCastShadowsId);
  if (lights == 0) {
    // The tool's settings: the effect row's own value decides.
    const int index = FindPropIndex(props(), LightSource::kEffectId);
    allEffects = index >= 0 && props()[static_cast<size_t>(index)].value != "0" &&
                 !props()[static_cast<size_t>(index)].value.empty();
  }
  EnableControls(allEffects, LightSource::kEffectSpeedId, LightSource::kEffectOffsetId);
}

void LightPropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  AccessoryPropDlg::OnControl(id, text, final);
  if (id == LightSource::kSetRangeId || id == LightSource::kUseIesId ||
      id == LightSource::kEffectId)
    UpdateControls();
}

}  // namespace caldrix
