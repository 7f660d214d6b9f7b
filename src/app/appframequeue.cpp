#include <algorithm>
#include <iterator>

#include "app/app.h"
#include "environment/sky.h"
#include "output/logostamp.h"
#include "persist/settings.h"
#include "render/framerender.h"
#include "render/shaders/interface/gridshaders.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/textures/cubetex.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

void App::InstallRenderInputs(bool install) {
  SkyInputs& sky = GetSkyInputs();
  LightingInputs& lighting = GetLightingInputs();
  if (!install) {
    SetFrameQueue(nullptr);
    SetLogoStamp(nullptr);
    logoStamp_.reset();
    SetHourMapping(nullptr);
    sky.sky = nullptr;
    sky.skyline = nullptr;
    lighting.irradiance = nullptr;
    std::fill(std::begin(lighting.irradianceUp), std::end(lighting.irradianceUp), 0.0f);
    sky_.reset();
    return;
  }
  if (!sky_) sky_ = std::make_unique<Sky>();
  sky.sky = sky_.get();
  sky.skyline = &sky_->skyline();
  lighting.irradiance = irradiance_.get() ? irradiance_.get()->view.get() : nullptr;
  // The light the cube gives ground facing up: the fill the tracer adds to its sky so that the
  // traced picture is lit as the drawn one. A missing cube file was loaded as the default cube.
  float* up = lighting.irradianceUp;
  std::fill(up, up + 3, 0.0f);
  if (lighting.irradiance && !CubeFaceCentreColour(irradiance_.get()->name(), 2, up))
    CubeFaceCentreColour(kDefaultCubePath, 2, up);
  SetFrameQueue([this] { QueueFrame(); });
  if (!logoStamp_) logoStamp_ = std::make_unique<CompanyLogoStamp>(LogoBottomOnlyOption());
  SetLogoStamp(logoStamp_.get());
}

void App::QueueFrame() {
  Settings& settings = session_.settings();
  ReadSunSkySettings(settings);
  Scene& scene = session_.scene();
  GridInputs& grid = GetGridInputs();
  GetDrawingSize(settings, grid.terrainWidth, grid.terrainDepth);
  grid.walkthrough = scene.walkthrough;
  // From the last control to the first: the scene, then the tools over it.
  for (size_t i = controls_.size(); i-- > 0;) {
    if (Control* control = controls_[i]) control->Draw();
  }
}

}  // namespace caldrix
