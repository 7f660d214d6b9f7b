#pragma once

#include <array>
#include <cstdint>

#include "objects/resref.h"
#include "platform/gpupipeline.h"
#include "render/textures/texture.h"

namespace caldrix {

// One sprite of the flare: its cell of the 2 x 2 picture atlas, where it sits on the line from
// the sun (0) through the middle of the view (1), its side as a fraction of the view width,
// its strength and kind.
struct FlareElement {
  enum Kind { kGlow = 0, kStreak = 1, kGhost = 2 };
  int column = 0;
  int row = 0;
  float position = 0;
  float size = 0;
  float intensity = 0;
  Kind kind = kGhost;
};
inline constexpr std::array<FlareElement, 8> kFlareElements = {{
    {1, 0, 0.0f, 0.8f, 0.8f, FlareElement::kGlow},
    {0, 1, 0.4f, 0.05f, 0.4f, FlareElement::kGhost},
    {0, 1, 0.6f, 0.03f, 0.4f, FlareElement::kGhost},
    {0, 1, 0.7f, 0.04f, 0.4f, FlareElement::kGhost},
    {0, 1, 0.9f, 0.12f, 0.4f, FlareElement::kGhost},
    {0, 0, 1.1f, 0.2f, 0.4f, FlareElement::kGhost},
    {0, 1, 1.25f, 0.03f, 0.4f, FlareElement::kGhost},
    {1, 1, 1.0f, 0.4f, 1.0f, FlareElement::kStreak},
}};

// How strongly the flare shows for a sun `distance` pixels from the middle of a view `width`
// pixels wide, of which `visibility` (0..1) is not hidden: the glow fades out as the sun
// leaves the middle (gone a quarter of the width away); ghosts and streak fade in beyond
// 5 % of the width; everything is gone beyond a quarter.
struct FlareFades {
  float base = 0;
  float ghost = 0;
  float glow = 0;
};
FlareFades FlareFadesFor(float distance, float width, float visibility);

// Whether the flare may show at `hour` for the design's whole sunrise and sunset hours: from
// 0.9 h after sunrise to 0.9 h before sunset.
bool IsFlareHour(float hour, int sunrise, int sunset);

// The glow, streak and ghosts drawn over the perspective view while the sun is in it, faded by
// how much of the sun an occlusion query of a small quad at the sun finds unhidden. The query
// is read without waiting, a frame or more later, so the flare lags the picture by a frame.
// Owned by the sky; UI thread only.
class LensFlare {
 public:
  LensFlare();
  ~LensFlare();
  LensFlare(const LensFlare&) = delete;
  LensFlare& operator=(const LensFlare&) = delete;

  // Once per 3D pass after the effects: reads an answered query, queues the next, and queues
  // the sprites when the sun shows.
  void Render();

  bool pending = false;
  float visibility = 0.0f;
  int expected = 0;
  int spritesQueued = 0;  // by the last Render (for tests)

 private:
  platform::gpu::OcclusionQuery query_;
  ResRef<Texture> texture_;
};

}  // namespace caldrix
