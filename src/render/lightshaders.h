#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "foundation/matrix.h"
#include "foundation/point3.h"
#include "platform/gpu.h"
#include "render/meshshader.h"
#include "render/shader.h"

namespace caldrix {

// ---- What the light code hands the renderer.

// The shadow map of an emitter, as far as the light items read it.
struct EmitterShadowMap {
  int size = 0;  // pixels along a side
};

// One emitter of a lit object (a spot or point light), filled by the light code. The record
// must live until the frame that queued it has been drawn.
struct LightEmitterRecord {
  Matrix firstMatrix;
  Matrix secondMatrix;
  Point3 position;
  Point3 direction;
  float range = 0.0f;  // inches
  float colour[3] = {0.0f, 0.0f, 0.0f};
  const EmitterShadowMap* shadowMap = nullptr;
  float value172 = 0.0f;
  uint32_t values176[2] = {0, 0};
  float values184[2] = {0.0f, 0.0f};
};

// One segment of a strip light (48 bytes, as the strip programs read it).
struct StripLightSegment {
  float values[12] = {};
};
static_assert(sizeof(StripLightSegment) == 48);

// One strand of a strip light.
struct StripLightRecord {
  Matrix matrix;
  float colour[3] = {0.0f, 0.0f, 0.0f};
  uint32_t values80[2] = {0, 0};
  float values96[3] = {0.0f, 0.0f, 0.0f};
  std::span<const StripLightSegment> segments;
};

// ---- Items.

// The 192-byte block of a spot or point light.
struct SpotLightConstants {
  float firstMatrix[16];   // transposed
  float secondMatrix[16];  // transposed
  float position[3];
  float inverseShadowSize;  // 1 / the shadow map's size, 1 without one
  float negatedDirection[3];
  float inverseRangeSquared;  // 1 / r^2, r in metres
  float colour[3];
  float value172;
  uint32_t values176[2];
  float values184[2];
};
static_assert(sizeof(SpotLightConstants) == 192);

class SpotLightItem : public ShaderItem {
 public:
  void Reset() override {}
  SpotLightConstants constants{};
  const LightEmitterRecord* emitter = nullptr;
  bool shadow = false;
};

inline constexpr int kStripLightMaxSegments = 512;

// The block of a strip light: a 112-byte head and up to 512 segments.
struct StripLightConstants {
  float matrix[16];  // transposed
  float colour[3];
  float pad76;
  uint32_t values80[2];
  int32_t segmentCount;
  float pad92;
  float values96[3];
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

// Base of the light-volume shaders: a table index and the queue of light items. The G forms
// draw the light's bounding geometry, the Q forms a full-screen quad (the camera is inside the
// light's box), the S forms also sample the emitter's shadow map.
class LightVolumeShader : public Shader {
 public:
  LightVolumeShader(int index, std::string sourceFile);
  int GetKind() const override { return index_; }
  // The deferred light programs come with the lighting passes; until then nothing is drawn.
  void Draw() override;

 private:
  int index_;
  bool said_ = false;
};

// Spot and point emitters (34 G, 35 GS, 36 Q, 37 QS).
class SpotLightShaderBase : public LightVolumeShader {
 public:
  using LightVolumeShader::LightVolumeShader;
  ShaderItem* NewItem() override { return new SpotLightItem(); }
  // Queues one emitter; `shadow` asks for its shadow map.
  void AddItem(const LightEmitterRecord& emitter, bool shadow);
};
using SpotLightGeomShader = SpotLightShaderBase;
using SpotLightQuadShader = SpotLightShaderBase;

// Strip lights (38 G, 39 Q). One item holds at most 512 segments; a strand with more is
// queued as several items of consecutive runs of segments.
class StripLightShaderBase : public LightVolumeShader {
 public:
  using LightVolumeShader::LightVolumeShader;
  ShaderItem* NewItem() override { return new StripLightItem(); }
  void AddItem(const StripLightRecord& strip);

  // Released with the shader: the segment buffer of the strip programs.
  platform::gpu::Buffer segmentBuffer;
};
using StripLightGeomShader = StripLightShaderBase;
using StripLightQuadShader = StripLightShaderBase;

// ---- Terrain regions.

// The four textures a region draws with; dropped when the item is reset.
class TileRegionParms : public ShaderParms {
 public:
  void Reset() override;
  std::array<TextureRef, 4> textures;
};

// One region of the terrain (an area's texture on a tile): the three GPU resources it draws
// from and its textures, held for the frame.
class TileRegionItem : public ShaderItem {
 public:
  void Reset() override;
  std::array<std::shared_ptr<const void>, 3> resources;
  TileRegionParms parms;
  int slot = 0;  // the caller's slot in the parent's per-slot lists
};

// The region children of the terrain parents: 120 and 122 (overlays) under the tile parent,
// 124 under the lit-tile parent. The tile-region code fills each item.
class TileRegionShader : public ChildShader {
 public:
  TileRegionShader(int index, std::string sourceFile);
  int GetKind() const override { return index_; }
  void Draw() override {}
  ShaderItem* NewItem() override { return new TileRegionItem(); }
  // Takes an item, lets `fill` fill it and queues it on the parent under `slot`.
  void AddItem(const std::function<void(TileRegionItem&)>& fill, int slot);

 private:
  int index_;
};

// Makes the entry at `index` when it is one of these shaders (34-39, 120, 122, 124).
std::unique_ptr<Shader> MakeLightShader(int index);

}  // namespace caldrix
