#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/resref.h"
#include "render/shaders/lights/lightshaders.h"
#include "render/textures/texture.h"

namespace caldrix {

// Emitter kinds.
inline constexpr int32_t kEmitterPoint = 0;  // a sphere of light, shaped by a light profile
inline constexpr int32_t kEmitterSpot = 1;   // a cone

// The colour of beam and range outlines: white at half opacity.
inline constexpr uint32_t kOutlineColour = 0x80FFFFFFu;

// One vertex of an outline line list: a position and a packed colour (red lowest).
struct OutlineVertex {
  float x, y, z;
  uint32_t colour;
};
static_assert(sizeof(OutlineVertex) == 16);

// The distance from `from` along the segment to `to` at which the ground (terrain, pools) is
// hit; negative when nothing is hit.
using ShadowRayProbe = std::function<float(const Point3& from, const Point3& to)>;

// One point or spot emitter of a lit model: everything the light shaders need, derived once by
// Set; between rebuilds only its colour and range change. The record the renderer reads lives
// inside it, so an emitter must outlive the frame that queued it. UI thread only.
class LightEmitter {
 public:
  LightEmitter(int32_t kind, const Point3& position, const Point3& direction, const Point3& up);

  // Derives every field from the arguments: `angle` the full cone angle in radians, `range`
  // inches, `penumbra` 0..1 the soft edge in parts of the half angle, `profile` a light
  // profile (a counted reference is held) for point emitters or null.
  void Set(int32_t kind, const Point3& position, const Point3& direction, const Point3& up,
           const Point3& colour, float angle, float range, bool rangeSet, float penumbra,
           bool castShadows, Texture* profile, const ShadowRayProbe* probe = nullptr);
  // A shadowed spot pointing down whose cone meets the ground before its range needs its
  // shadow map only that far: five rays (the axis and the cone's edge four ways) through
  // `probe`; when all of them hit, the shadow range is the farthest hit (at most the range).
  void FitShadowRange(const ShadowRayProbe* probe);
  // Line-list vertices of the cone (a spot) or of three circles of the range (a point).
  void AddConeOutline(std::vector<OutlineVertex>& out) const;
  void AddRangeOutline(std::vector<OutlineVertex>& out) const;

  int32_t kind;
  Point3 position;
  Point3 direction;
  Point3 up;
  Point3 colour{0, 0, 0};
  float angle = 0.0f;
  float range = 1.0f;
  float shadowRange = 1.0f;
  float shadowFadeStart = 1.0f;
  float shadowDistance = 0.0f;
  bool rangeSet = false;
  float penumbra = 1.0f;
  bool castShadows = false;
  Matrix view;
  Matrix frame;
  Matrix projection;
  Matrix viewProjection;
  Matrix inverseProjection;
  Matrix inverseViewProjection;
  Matrix outlineInverseProjection;
  Matrix outlineInverseViewProjection;
  Box3 bounds;
  float coneScale = 0.0f;
  float coneBias = 0.0f;
  int32_t shadowMapSize = 0;  // 64 .. 1024, 0 without a shadow map
  ResRef<Texture> profile;
  // What the renderer reads; refreshed by Set and by Record.
  LightEmitterRecord record;

  // The record with the current colour and range (inches), for queuing.
  const LightEmitterRecord& Record(const Point3& currentColour, float currentRange);
};

// The shadow-map size of a spot whose cone reaches `shadowRange` at half angle `halfAngle`:
// 64 doubling while below both tan(halfAngle) * shadowRange and 1024.
int32_t SpotShadowMapSize(float halfAngle, float shadowRange);

}  // namespace caldrix
