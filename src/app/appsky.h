#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "objects/resref.h"
#include "platform/gpupipeline.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/textures/texture.h"

namespace caldrix {

class MeshRenderGeom;

// The program's sky while no environment object supplies one: the dome over the design, the
// picture of the design's sky style ("SkyStyle", a picture path), the moon pictures of the
// moon styles and the lens flare's sun query. The sky follows the hour (mapped to the design's
// sun times): a style's picture is shown as it is by day and darkens towards night; a style
// without a picture of its own (none given, or its file missing) is a plain sky of the hour's
// colour, never black by day. UI thread only.
class AppSky : public SkySource {
 public:
  AppSky();
  ~AppSky() override;
  AppSky(const AppSky&) = delete;
  AppSky& operator=(const AppSky&) = delete;

  float GetDomeState(const std::string& style, float hour, SkyDomeState* state) override;
  const platform::gpu::View* GetMoonTexture(int moonStyle) override;
  const RenderGeom* GetDomeGeometry() override;
  float GetDomeScale() override { return 1.0f; }
  void DrawLensFlare() override;

  // The moon picture of a style: "data\sky\moon_....dds" for 1-6, empty otherwise.
  static std::string MoonPath(int moonStyle);
  // How much of the day's light the sky has at local `hour` (0 .. 24, wrapped): 1 from 8 to
  // 17 o'clock, 0 before 5 and from 20, rising and falling smoothly between.
  static float Daylight(float hour);
  // The plain sky's colour at local `hour`, packed with red in the low byte.
  static uint32_t PlainSkyColour(float hour);
  // Samples of the sun quad that passed the depth test in the last answered query; the lens
  // flare's strength follows it.
  uint64_t visibleSunSamples = 0;

 private:
  ResRef<Texture> white_;
  ResRef<Texture> picture_;
  std::string style_;
  ResRef<Texture> moon_;
  int moonStyle_ = -1;
  std::unique_ptr<MeshRenderGeom> dome_;
  platform::gpu::OcclusionQuery sunQuery_;
};

}  // namespace caldrix
