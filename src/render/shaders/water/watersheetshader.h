#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu.h"
#include "render/shaders/shader.h"

namespace caldrix {

inline constexpr int kShaderWaterSheet = 55;

// One falling sheet or a jet's arcs: its buffers (held until the item goes back), counts and the
// values the sheet's owner gives it.
class WaterSheetItem : public ShaderItem {
 public:
  WaterSheetItem();
  void Reset() override;
  std::shared_ptr<platform::gpu::Buffer> vertices;
  std::shared_ptr<platform::gpu::Buffer> indices;
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
  float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float lightColour[3] = {0.0f, 0.0f, 0.0f};
  float waveHeight = 0.0f;
  float waveFactor = 0.0f;
};

// The sheet program's block, one per item.
struct WaterSheetParms {
  float colour[4];
  float lightColour[3];
  float waveFactor;
  float waveHeight;
  float flatColour;  // 1 draws the colour as it is (the wireframe display)
  float unused[2];
};
static_assert(sizeof(WaterSheetParms) == 48);

WaterSheetParms MakeWaterSheetParms(const WaterSheetItem& item);

// Falling water over a copy of the scene colour: the scene shows through the sheet by its
// colour alpha, foam runs down it at its wave factor and the owner's light brightens it. The
// sheet writes depth, so what lies behind it is not drawn over it later.
class WaterSheetShader : public Shader {
 public:
  WaterSheetShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  ShaderItem* NewItem() override;
  void Draw() override;
  int GetKind() const override { return kShaderWaterSheet; }

  int drawn = 0;  // sheets drawn by the last draw (for tests)

 private:
  void DrawItem(const WaterSheetItem& item, bool wireframe);
  // Loaded at the first draw; only the view is kept so the shader may outlive the texture cache.
  std::shared_ptr<const platform::gpu::View> foam_;
  bool foamTried_ = false;
};

WaterSheetShader* GetWaterSheetShader();

}  // namespace caldrix
