#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu.h"
#include "render/shaders/shader.h"
#include "render/shaders/water/ripplesim.h"

namespace caldrix {

inline constexpr int kShaderWaterSpa = 52;

// One spa surface: its buffers (20-byte position + uv vertices, held until the item goes back),
// counts, the pool's ripple simulation (or none) and the spa's pair: how hard the water churns
// and the phase of its churning (so that neighbouring spas do not move in step).
class WaterSpaItem : public ShaderItem {
 public:
  WaterSpaItem();
  void Reset() override;
  std::shared_ptr<platform::gpu::Buffer> vertices;
  std::shared_ptr<platform::gpu::Buffer> indices;
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
  const WaterSimRecord* simulation = nullptr;
  float pair[2] = {0.0f, 0.0f};
};

// The spa program's block: the simulation's offset and scale, its texel size, the item's pair.
// Without a simulation: 0, 0, 1, 1, 0, 0.
struct WaterSpaParms {
  float simOffset[2];
  float simScale[2];
  float simTexel[2];
  float pair[2];
};
static_assert(sizeof(WaterSpaParms) == 32);

WaterSpaParms MakeWaterSpaParms(const WaterSpaItem& item);

// The churning foam of spa water, over the pool surface the pool program drew: the spa's foam
// picture turning in two layers, pushed about by the ripple simulation, in the sun's shadows.
class WaterSpaShader : public Shader {
 public:
  WaterSpaShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  ShaderItem* NewItem() override { return new WaterSpaItem(); }
  void Draw() override;
  int GetKind() const override { return kShaderWaterSpa; }
  void DrawItem(const WaterSpaItem& item);

  int drawn = 0;  // spas drawn by the last Draw (for tests)

 private:
  std::shared_ptr<const platform::gpu::View> foam_;
  bool foamTried_ = false;
};

WaterSpaShader* GetWaterSpaShader();

}  // namespace caldrix
