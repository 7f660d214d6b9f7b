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
// picture of the design's sky style ("SkyStyle", a picture path) shown as it is, the moon
// pictures of the moon styles and the lens flare's sun query. A style whose picture is missing
// is answered as the empty style (white pictures, no tint: only the sun's glow shows).
// UI thread only.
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
