#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "platform/gpu.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shader.h"

namespace caldrix {

class RenderGeom;

// ---- What the light code hands the renderer.

// Volume kinds of an emitter: a spot's unit pyramid (apex at the light, base at z = 1) or a
// point light's unit cube (-1..1), each mapped to world space by the inverse view-projection.
inline constexpr int32_t kLightVolumePoint = 0;
inline constexpr int32_t kLightVolumeSpot = 1;

// One emitter of a lit object (a spot or point light), filled by the light code. The record
// must live until the frame that queued it has been drawn: the shadowed programs read its
// light camera when they render its shadow map.
struct LightEmitterRecord {
  Matrix inverseViewProjection;  // the unit volume to world
  Matrix viewProjection;         // world to the light's clip space (also its shadow map's)
  Matrix view;                   // world to light space
  Matrix projection;             // light space to clip space
  Point3 position;
  Point3 direction;                      // unit, along the beam
  float range = 0.0f;                    // inches
  float colour[3] = {0.0f, 0.0f, 0.0f};  // linear, candela (lumens / 4 pi)
  float angle = 0.0f;                    // full cone angle, radians
  float shadowRange = 0.0f;              // inches: how far the shadow map reaches
  // One of the device's spot shadow maps (sized for the beam), or none.
  const ShadowTarget* shadowMap = nullptr;
  // Beam attenuation: clamp(cos(angle off the axis) * coneScale + coneBias, 0, 1).
  float coneScale = 0.0f;
  float coneBias = 1.0f;
  int32_t volumeKind = kLightVolumeSpot;
  // Camera distances (inches) over which the shadow fades out; none beyond the second.
  float shadowFadeStart = 0.0f;
  float shadowDistance = 0.0f;
  // A point emitter's light profile: relative intensity over the angle from the beam (down the
  // picture) and the turn about it (across); none lights alike in every direction.
  const platform::gpu::View* profile = nullptr;
};

// One segment of a strip light (48 bytes, as the strip programs read it): start point and
// length (inches), unit tangent and control flag, emission axis and a spare float.
struct StripLightSegment {
  float values[12] = {};
};
static_assert(sizeof(StripLightSegment) == 48);

// One run of segments of a strip light, at most 512 of them.
struct StripLightRecord {
  Matrix matrix;                         // the cube -1..1 onto the light's box
  float colour[3] = {0.0f, 0.0f, 0.0f};  // linear, candela per foot of strip
  // Beam attenuation about the emission axis, as a spot's.
  float coneScale = 0.0f;
  float coneBias = 1.0f;
  float startMetres = 0.0f;          // distance from the strip before the light falls off
  float feetPerMetre = 0.0f;         // 1 / 0.3048
  float inverseReachSquared = 0.0f;  // 1 / reach^2, reach in metres
  std::span<const StripLightSegment> segments;
};

// ---- Items.

// The 192-byte block of a spot or point light.
struct SpotLightConstants {
  float inverseViewProjection[16];  // transposed
  float viewProjection[16];         // transposed
  float position[3];
  float inverseShadowSize;  // 1 / the shadow map's size, 1 without one
  float negatedDirection[3];
  float inverseRangeSquared;  // 1 / r^2, r in metres
  float colour[3];
  float coneScale;
  float coneBias;
  int32_t volumeKind;
  float shadowFade[2];  // fade start and shadow distance, inches
};
static_assert(sizeof(SpotLightConstants) == 192);

class SpotLightItem : public ShaderItem {
 public:
  void Reset() override {}
  SpotLightConstants constants{};
  const LightEmitterRecord* emitter = nullptr;
  bool shadow = false;
};

// The 176-byte block of a point light (entries 40 and 41).
struct PointLightConstants {
  float inverseViewProjection[16];  // transposed: the unit cube to world
  float viewProjection[16];         // transposed: world to the light's frame over its range
  float position[3];
  float inverseRange;  // 1 / r, r in metres
  float colour[3];
  float inverseRangeSquared;
  int32_t hasProfile;
  float pad[3];
};
static_assert(sizeof(PointLightConstants) == 176);

class PointLightItem : public ShaderItem {
 public:
  void Reset() override {}
  PointLightConstants constants{};
  const LightEmitterRecord* emitter = nullptr;
};

inline constexpr int kStripLightMaxSegments = 512;

// The block of a strip light: a 112-byte head and up to 512 segments.
struct StripLightConstants {
  float matrix[16];  // transposed
  float colour[3];
  float pad76;
  float cone[2];  // scale, bias
  int32_t segmentCount;
  float pad92;
  float ranges[3];  // start metres, feet per metre, 1 / reach^2
  float pad108;
  StripLightSegment segments[kStripLightMaxSegments];
};
static_assert(sizeof(StripLightConstants) == 112 + 48 * kStripLightMaxSegments);

class StripLightItem : public ShaderItem {
 public:
  void Reset() override {}
  StripLightConstants constants{};
};

// ---- Shaders.

// Base of the light-volume shaders: each item adds one light to the lit picture (the scene
// colour target), reading the G-buffer at the pixels scene geometry covered. The G forms draw
// the light's bounding geometry tested against the scene's depth (the camera must be outside
// it), the Q forms a full-screen triangle (the camera is inside the light's box), the S forms
// also render and sample the emitter's shadow map. Drawn in passes with a target set.
class LightVolumeShader : public FullScreenShader {
 public:
  // `quad` picks the full-screen form.
  LightVolumeShader(int index, std::string sourceFile, bool quad);
  void Draw() override;
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  bool DrawsQuad() const { return quad_; }
  // Items drawn by the last Draw (for tests and statistics).
  int lightsDrawn = 0;

 protected:
  // Renders what the item samples before it is drawn (a shadow map); true when that changed
  // the pass, targets or pipeline.
  virtual bool RenderShadowMap(ShaderItem&) { return false; }
  // Binds the item's constant block (uniform block 2) and anything else it reads; false to
  // skip the item.
  virtual bool PrepareItem(ShaderItem& item) = 0;
  // The unit volume the G form draws for the item.
  virtual const RenderGeom& VolumeOf(const ShaderItem& item) const = 0;
  // Called once at the start of each Draw that has items.
  virtual void BeginDraw() {}

 private:
  // The exposure block (uniform block 1), targets, G-buffer textures and pipeline.
  void BeginItems();

  bool quad_;
};

// Spot and point emitters (34 G, 35 GS, 36 Q, 37 QS).
class SpotLightShaderBase : public LightVolumeShader {
 public:
  SpotLightShaderBase(int index, bool quad, bool shadow);
  ShaderItem* NewItem() override { return new SpotLightItem(); }
  // Queues one emitter; `shadow` asks for its shadow map.
  void AddItem(const LightEmitterRecord& emitter, bool shadow);

 protected:
  bool RenderShadowMap(ShaderItem& item) override;
  bool PrepareItem(ShaderItem& item) override;
  const RenderGeom& VolumeOf(const ShaderItem& item) const override;

 private:
  bool shadow_;
};
using SpotLightGeomShader = SpotLightShaderBase;
using SpotLightQuadShader = SpotLightShaderBase;

// Strip lights (38 G, 39 Q). One item holds at most 512 segments; a strand with more is
// queued as several items of consecutive runs of segments.
class StripLightShaderBase : public LightVolumeShader {
 public:
  StripLightShaderBase(int index, bool quad);
  ShaderItem* NewItem() override { return new StripLightItem(); }
  void AddItem(const StripLightRecord& strip);

 protected:
  bool PrepareItem(ShaderItem& item) override;
  const RenderGeom& VolumeOf(const ShaderItem& item) const override;
};
using StripLightGeomShader = StripLightShaderBase;
using StripLightQuadShader = StripLightShaderBase;

// Point emitters with an optional light profile (40 G, 41 Q); never shadowed.
class PointLightShaderBase : public LightVolumeShader {
 public:
  PointLightShaderBase(int index, bool quad);
  ShaderItem* NewItem() override { return new PointLightItem(); }
  void AddItem(const LightEmitterRecord& emitter);
  // Profile binds of the last Draw: a run of lights with the same profile binds it once.
  int profileBinds = 0;

 protected:
  bool PrepareItem(ShaderItem& item) override;
  const RenderGeom& VolumeOf(const ShaderItem& item) const override;

 private:
  void BeginDraw() override;
  const platform::gpu::View* bound_ = nullptr;
  bool anyBound_ = false;
};
using PointLightShaderG = PointLightShaderBase;
using PointLightShaderQ = PointLightShaderBase;

// Makes the entry at `index` when it is one of these shaders (34-41).
std::unique_ptr<Shader> MakeLightShader(int index);

}  // namespace caldrix
