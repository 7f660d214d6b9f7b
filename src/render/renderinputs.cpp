/*
 * Keeps the renderer's one set of inputs and copies the design's share of it from the settings;
 * pass numbers count up in that same set, and two small functions turn a wind amount into a
 * strength.
 */
#include "render/renderinputs.h"

#include "persist/settings.h"

namespace caldrix {

RenderInputs& GetRenderInputs() {
  static RenderInputs inputs;
  return inputs;
}

uint32_t NextPassNumber() { return ++GetRenderInputs().passCounter; }

// Amounts 0 and 2 both give mode 2; 5 or -1 gives -1, which WindModeStrength turns into 0.
int WindModeOfAmount(int windAmount) {
  if (windAmount == 0) return 2;
  return windAmount >= 1 && windAmount <= 4 ? windAmount : -1;
}

float WindModeStrength(int mode) {
  switch (mode) {
    case 2:
      return 0.25f;
    case 3:
      return 0.5f;
    case 4:
      return 1.0f;
    default:
      return 0.0f;
  }
}

// Leaves the application frame's fields alone and replaces the preset list whole, so repeated
// calls never lengthen it.
void ReadDesignRenderInputs(const Settings& settings, RenderInputs& inputs) {
  inputs.terrainWallColor = settings.TerrainWallColor;
  inputs.windAmount = settings.WindAmt;
  inputs.compassAngle = settings.CompassAngle;
  inputs.skyStyle = settings.SkyStyle;
  inputs.moonStyle = static_cast<int>(settings.MoonStyle);
  inputs.flags = settings.DisplayFlags;
  inputs.photoTimeOfDay = settings.PhotoTimeOfDay;
  // The shadow angles are kept as (about y, about x).
  inputs.photoLightPresets = {
      {settings.PhotoAmbientColor0, 0, settings.PhotoShadowAngles0[0],
       settings.PhotoShadowAngles0[1], 0},
      {settings.PhotoAmbientColor1, 0, settings.PhotoShadowAngles1[0],
       settings.PhotoShadowAngles1[1], 0},
  };
}

}  // namespace caldrix
