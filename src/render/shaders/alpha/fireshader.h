#pragma once

#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "render/shaders/alpha/alphashader.h"
#include "render/shaders/mesh/meshshader.h"

namespace caldrix {

inline constexpr int kShaderFire = 131;

// The 144-byte block of a flame (uniform binding 1): the matrix that takes the screen quad's
// -1..1 square to view space (transposed), the texture transforms of the flip-book's current
// and next frame (u scale, v scale, u offset, v offset), the distance fade and the blend
// between the two frames, and whether a texture is bound (1) or the program shapes the flame.
struct FireConstants {
  float matrix[16];
  float frame[4];
  float nextFrame[4];
  float alpha;
  float blend;
  float textured;
  float unused[9];
};
static_assert(sizeof(FireConstants) == 144);

class FireItem : public ShaderItem {
 public:
  void Reset() override { texture.reset(); }
  FireConstants constants{};
  TextureRef texture;  // none: a flame drawn from the program's own shape
};

// Animated flame sprites among the see-through items (entry 131): one screen quad per item,
// placed by its matrix, showing a blend of two flip-book frames of its texture, added to the
// picture (flames give light, they do not hide what is behind them).
class FireShader : public AlphaChildShader {
 public:
  FireShader();
  int GetKind() const override { return kShaderFire; }
  std::string GetName() const override { return "fire"; }
  ShaderItem* NewItem() override { return new FireItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void BindState() override;
  void DrawItem(ShaderItem& item) override;

  // Queues a flame: `quadToView` takes the quad's -1..1 square (y up) to view space; the frame
  // transforms, fade (0..1) and blend as the block holds them; `viewDepth` sorts it.
  void AddItem(const Matrix& quadToView, const float frame[4], const float nextFrame[4],
               float alpha, float blend, TextureRef texture, float viewDepth);

  // Flames drawn since the frame began (for tests and statistics).
  int flamesDrawn = 0;
  void BeginFrame() override;
};

// The fire shader of the table, or none before the table is built.
FireShader* GetFireShader();

}  // namespace caldrix
