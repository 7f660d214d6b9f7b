#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gpu.h"
#include "render/shaders/shader.h"
#include "render/shaders/water/ripplesim.h"

namespace caldrix {

inline constexpr int kShaderWaterPool = 50;
inline constexpr int kShaderWaterStream = 51;
inline constexpr int kShaderCaustics = 149;
inline constexpr int kShaderWaterPoolMask = 154;

// The pair of wave values of a pool's water state (0 to 5; 5 reads the row of 4): how strong
// the wind waves are and how fast they run. States outside the table are still water.
std::array<float, 2> WaterStatePair(int32_t state);

// What the surface items share: the surface's buffers (held until the item goes back), its
// index count, colour and bounds.
class WaterSurfaceItem : public ShaderItem {
 public:
  WaterSurfaceItem();
  void Reset() override;
  std::shared_ptr<platform::gpu::Buffer> vertices;
  std::shared_ptr<platform::gpu::Buffer> indices;
  int32_t indexCount = 0;
  float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float boxMin[3];
  float boxMax[3];
  const WaterSimRecord* simulation = nullptr;
};

// One still-water surface (20-byte position + uv vertices).
class WaterPoolItem : public WaterSurfaceItem {
 public:
  void Reset() override;
  int32_t state = 0;
  float value = 0.0f;   // the wave scale
  uint8_t mask = 0;     // how much of the mirror image this surface shows (0..255)
};

// One flowing surface (36-byte vertices); A is the wave height, B the flow factor.
class WaterStreamItem : public WaterSurfaceItem {
 public:
  float valueA = 0.0f;
  float valueB = 0.0f;
};

// The per-item blocks of the surface programs.
struct WaterPoolParms {
  float colour[4];
  float simOffset[2];
  float simScale[2];
  float simTexel[2];
  float state[2];
  float value;
  float caustics;  // 1 when the colour copy's alpha holds caustics this frame
  float unused[2];
};
static_assert(sizeof(WaterPoolParms) == 64);

struct WaterStreamParms {
  float colour[4];
  float simOffset[2];
  float simScale[2];
  float simTexel[2];
  float valueB;
  float valueA15;
  float valueA;
  float unused[3];
};
static_assert(sizeof(WaterStreamParms) == 64);

WaterPoolParms MakeWaterPoolParms(const WaterPoolItem& item);

// The pixels (left, top, right, bottom, from the top-left) that the pools' surfaces read of
// the scene copy around them: the screen bounds of their boxes, widened by how far a surface
// refracts (`reachX`, `reachY` pixels), within the view. Nothing when it cannot be bounded:
// no pool, a pool without a box, a box reaching behind the eye, a pass over part of its
// targets.
std::optional<std::array<int, 4>> PoolReadRect(const RenderPass& pass, const ShaderItemList& pools,
                                               int reachX, int reachY);
WaterStreamParms MakeWaterStreamParms(const WaterStreamItem& item);

// The screen mask of the pool surfaces: each surface writes its mask value into the green
// channel of the sun-shadow target, so that the pool program knows where the mirror image
// holds. Drawn only through the pool shader.
class WaterPoolMaskShader : public Shader {
 public:
  WaterPoolMaskShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Draw() override {}
  int GetKind() const override { return kShaderWaterPoolMask; }
  void DrawMasks(const ShaderItemList& pools);
};

// Still water: refracts a copy of the lit scene, reflects the mirror image or the pass's
// environment, and moves with its ripple simulation and the wind waves. Its draw also makes
// the colour copy the streams read and draws the caustics.
class WaterPoolShader : public Shader {
 public:
  WaterPoolShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  ShaderItem* NewItem() override;
  void Draw() override;
  int GetKind() const override { return kShaderWaterPool; }
  void DrawItem(const WaterPoolItem& item);

  int drawn = 0;          // surfaces drawn by the last draw (for tests)
  bool copiedScene = false;  // the last draw made the colour copy

 private:
  bool causticsDrawn_ = false;
};

// Flowing water over the colour copy the pool draw made.
class WaterStreamShader : public Shader {
 public:
  WaterStreamShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  ShaderItem* NewItem() override;
  void Draw() override;
  int GetKind() const override { return kShaderWaterStream; }
  void DrawItem(const WaterStreamItem& item);

  int drawn = 0;
};

WaterPoolShader* GetWaterPoolShader();
WaterStreamShader* GetWaterStreamShader();

// The water family's entries (48, 49, 50, 51, 52, 53, 55, 133, 149, 154), or none for another index.
std::unique_ptr<Shader> MakeWaterShader(int index);

}  // namespace caldrix
