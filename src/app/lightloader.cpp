/*
 * Chains the lights' set-up and release onto the subsystem hooks and gives the preview cache its
 * light-profile renderer.
 */
#include "app/lightloader.h"

#include "app/subsystemhooks.h"
#include "library/previewmgr.h"
#include "lights/iespreview.h"
#include "lights/iesprofile.h"
#include "lights/lightsettings.h"

namespace caldrix {

void AttachLights(SubsystemHooks& hooks) {
  // The hook captures its predecessor before replacing it, so steps attached earlier still run.
  hooks.fillColorTemperatureTable = [before = hooks.fillColorTemperatureTable] {
    if (before) before();
    BuildTemperatureTable(TemperatureColorTable());
  };
  hooks.releaseSubsystems = [before = hooks.releaseSubsystems] {
    ReleaseLightProfiles();
    if (before) before();
  };
}

void InstallLightPreviews() {
  // Without a preview cache this does nothing.
  if (PreviewMgr* previews = GetPreviewMgr())
    previews->SetRenderer(PreviewKind::kLightProfile, &MakeIesPreview);
}

}  // namespace caldrix
