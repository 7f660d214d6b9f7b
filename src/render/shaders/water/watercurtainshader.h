#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gpu.h"
#include "render/shaders/alpha/alphashader.h"

namespace caldrix {

inline constexpr int kShaderWaterCurtain = 133;

// A curtain's vertex as the program reads it (48 bytes): position and whether the water is
// still falling there (1, or 0 from the step in which it hit something); its direction of
// motion and the path length from the source; the side of the ribbon (0 or 1), the texture
// coordinate along the stream, the stream's index and the step's. Vertices come in pairs at one
// position; the program widens each pair across the view.
struct WaterCurtainVertex {
  float position[3];
  float present;
  float direction[3];
  float pathLength;
  float side;
  float v;
  float stream;
  float step;
};
static_assert(sizeof(WaterCurtainVertex) == 48);

// The curtain's block (32 bytes), written by its owner: its colour and opacity; the animation
// time, how fast the water falls (in picture heights a second), how much of its own light
// brightens it and one float left free.
struct WaterCurtainParms {
  float colour[4];
  float time;
  float fallSpeed;
  float light;
  float unused;
};
static_assert(sizeof(WaterCurtainParms) == 32);

class WaterCurtainItem : public ShaderItem {
 public:
  void Reset() override;
  std::shared_ptr<platform::gpu::Buffer> vertices;
  std::shared_ptr<platform::gpu::Buffer> second;  // the owner's second geometry, held with it
  int32_t vertexCount = 0;
  WaterCurtainParms parms{};
};

// The falling water of curtains and water walls among the see-through items (entry 133): the
// owner's triangle strip of strands, textured by three streak pictures running down at the
// fall speed over a noise that breaks them up, blended over what lies behind.
class WaterCurtainShader : public AlphaChildShader {
 public:
  WaterCurtainShader();
  int GetKind() const override { return kShaderWaterCurtain; }
  std::string GetName() const override { return "watercurtain"; }
  ShaderItem* NewItem() override { return new WaterCurtainItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void BindState() override;
  void DrawItem(ShaderItem& item) override;

  // Queues a curtain's strip (its buffers are held until the frame ends), sorted by `viewDepth`.
  void AddItem(std::shared_ptr<platform::gpu::Buffer> vertices,
               std::shared_ptr<platform::gpu::Buffer> second, int32_t vertexCount,
               const WaterCurtainParms& parms, float viewDepth);

  int drawn = 0;  // curtains drawn since the frame began (for tests)
  void BeginFrame() override;
  bool TexturesLoaded() const { return textures_[0] != nullptr; }

 private:
  std::shared_ptr<const platform::gpu::View> textures_[3];
};

WaterCurtainShader* GetWaterCurtainShader();

}  // namespace caldrix
