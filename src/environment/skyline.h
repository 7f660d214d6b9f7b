#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/resref.h"
#include "render/device/geom.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/textures/texture.h"

namespace caldrix {

// One skyline vertex as the skyline shader reads it: 24 bytes.
struct SkylineVertex {
  float x = 0, y = 0, z = 0;
  uint32_t colour = 0xFFFFFFFF;  // 0xAARRGGBB
  float u = 0, v = 0;
};
static_assert(sizeof(SkylineVertex) == 24);

// The three vertex and index lists of the ring: 0 the first ten segments, 1 the rest, 2 the
// seams where one repeat of the picture fades into the next.
struct SkylineLists {
  std::array<std::vector<SkylineVertex>, 3> vertices;
  std::array<std::vector<uint32_t>, 3> indices;
  int segments = 0;
  float height = 0;  // inches
};

// Four vertices and the two triangles (0, 1, 2), (0, 2, 3) over them.
void AppendSkylineQuad(std::vector<SkylineVertex>& vertices, std::vector<uint32_t>& indices,
                       const std::array<SkylineVertex, 4>& quad);

// The number of ring segments for a "SkylineSize" (clamped to 1..10): about 400 / size, two
// more where the picture's repeats would end too close to the ring's end.
int SkylineSegmentCount(float size);

// The ring about the origin for a size and a turn (degrees): radius 0.925 x 48000 inches, its
// height shrinking as the segments grow in number, the picture repeating every ten segments
// at first and every nine later.
SkylineLists BuildSkylineLists(float size, float angleDegrees);

// The picture of variant 0 (the main picture), 1 (its panels), 2 (winter) or 3 (winter
// panels) of a skyline picture path; empty for an empty path.
std::string SkylineVariantPath(std::string_view path, int variant);

// Whether the skyline picture's library description marks a night version: a "Night" or
// "_Night" column holding a number above 0.
bool SkylineHasNight(std::string_view path);

class SkylineRenderGeom : public RenderGeom {
 public:
  SkylineRenderGeom(const std::vector<SkylineVertex>& vertices,
                    const std::vector<uint32_t>& indices);
};

// The distant scenery around the design, drawn by the skyline shader while "AddSkyline" is
// on. It rebuilds its ring from the design settings when marked stale (at first and whenever
// a skyline setting changes) and loads its pictures on first use. UI thread only.
class Skyline : public SkylineSource {
 public:
  Skyline();
  ~Skyline() override;
  Skyline(const Skyline&) = delete;
  Skyline& operator=(const Skyline&) = delete;

  void MarkStale() { stale_ = true; }
  // Drops the geometries and the pictures.
  void Reset();
  Texture* GetSkylineTexture(int variant);

  // Stale when marked, or when the design's picture, size or angle differ from the built ones
  // (another design opened, an undo).
  bool IsDirty() override;
  void Rebuild() override;
  const platform::gpu::View* GetTexture(int index) override;
  const RenderGeom* GetLayer(int index) override;
  bool GetFlag() override { return hasNight_; }
  float GetValue() override { return height_; }

 private:
  bool stale_ = true;
  float height_ = 1.0f;
  bool hasNight_ = false;
  std::array<std::unique_ptr<SkylineRenderGeom>, 3> layers_;
  std::array<ResRef<Texture>, 4> textures_;
  std::string path_;  // the picture the textures were loaded for
  float size_ = 0;    // the size and angle the ring was built for
  float angle_ = 0;
};

}  // namespace caldrix
