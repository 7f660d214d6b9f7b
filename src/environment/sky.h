#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "environment/lensflare.h"
#include "environment/skyline.h"
#include "foundation/math/matrix.h"
#include "objects/resref.h"
#include "platform/gpupipeline.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/textures/texture.h"

namespace caldrix {

class MeshRenderGeom;

// What the sky hands the dome shader for one hour: the pictures, colours (0..1) and texture
// transforms of the two phases it blends. Missing pictures are the default white texture.
struct SkySelection {
  std::array<ResRef<Texture>, 2> phaseTextures;
  std::array<ResRef<Texture>, 2> styleTextures;
  std::array<std::array<float, 3>, 2> colours{};
  std::array<Matrix, 2> uvMatrices;
};

// The scene's sky: the dome with the pictures of the design's sky style, blended hour by hour
// through seven phases from midnight (0) to noon (6); the moon picture of the moon style; the
// lens flare; the skyline. A sky style is a picture under "data\sky\style\" whose library
// description names the seven phase pictures, the picture they share and the night, twilight
// and day colours. Styles and moon pictures load on first use and stay until the setting
// changes. UI thread only.
class Sky : public SkySource {
 public:
  static constexpr int kPhaseCount = 7;

  Sky();
  ~Sky() override;
  Sky(const Sky&) = delete;
  Sky& operator=(const Sky&) = delete;

  // The two phases of the sky style at `path` for `hour` (mapped to the design's sun times)
  // and the blend between them (0..1). An empty path gives white pictures, black colours,
  // identity transforms and 0, and keeps the loaded style.
  float SelectForHour(std::string_view path, float hour, SkySelection& out);
  // Loads the style's phases from its library description; a style without one (or with a
  // description of the wrong shape) keeps the phases it had.
  void LoadStyle(std::string_view path);
  // The moon picture of moon style 1-6; none for 0 (the cached picture stays) and above 6.
  Texture* MoonTexture(int moonStyle);
  const std::string& currentStyle() const { return style_; }
  // The distant scenery around the design.
  Skyline& skyline() { return skyline_; }

  // The renderer's view of the sky.
  float GetDomeState(const std::string& style, float hour, SkyDomeState* state) override;
  const platform::gpu::View* GetMoonTexture(int moonStyle) override;
  const RenderGeom* GetDomeGeometry() override;
  float GetDomeScale() override;
  void DrawLensFlare() override;

  LensFlare& lensFlare() { return flare_; }

 private:
  struct PhaseSlot {
    std::array<float, 3> colour{};
    ResRef<Texture> phaseTexture;
    ResRef<Texture> styleTexture;
  };

  std::array<PhaseSlot, kPhaseCount> slots_;
  std::string style_;
  ResRef<Texture> moon_;
  int moonStyle_ = 0;
  ResRef<Texture> white_;
  SkySelection selection_;  // what the last GetDomeState handed out, kept referenced
  std::unique_ptr<MeshRenderGeom> dome_;
  Skyline skyline_;
  LensFlare flare_;
};

// The angle of the sun's (by day) or the moon's (by night) arc at `hour`, mapped to the
// design's sun times: 0 at 6 o'clock, pi at 18, in steps by day, never within 5 degrees of the
// zenith (85 degrees instead). Radians.
float GetSkyArcAngle(float hour);

// "r,g,b" with each 0..255, as 0..1; anything else is black.
std::array<float, 3> ParseRgb255(std::string_view text);

}  // namespace caldrix
