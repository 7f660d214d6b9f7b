#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "render/shaders/alpha/alphashader.h"
#include "render/shaders/mesh/meshshader.h"

namespace caldrix {

inline constexpr int kShaderParticle = 132;

// One vertex of a particle quad: position, 0xAARRGGBB colour (always white, the alpha fades),
// texture coordinates.
struct ParticleVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  uint32_t colour = 0;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(ParticleVertex) == 24);

// Whatever writes particles as quads for the particle shader (the particle emitters).
class ParticleQuadSource {
 public:
  virtual ~ParticleQuadSource();
  virtual size_t LiveCount() const = 0;
  // Appends four vertices per particle from `count` on, in view space for a camera with view
  // matrix `view`, skipping particles that no longer fit in `capacity` vertices.
  virtual void AppendQuads(ParticleVertex* vertices, int& count, float fade, int capacity,
                           const Matrix& view) const = 0;
};

// The 16-byte block of a particle item (uniform block binding 1): the particles' colour.
struct ParticleConstants {
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // linear
};
static_assert(sizeof(ParticleConstants) == 16);

class ParticleItem : public ShaderItem {
 public:
  void Reset() override;
  ParticleConstants constants;
  const ParticleQuadSource* source = nullptr;
  TextureRef texture;
  float fade = 1.0f;
};

// Camera-facing particle quads among the see-through items (entry 132): each item's particles
// are written anew every frame, at most 500 of one source, textured and faded by their alpha.
class ParticleShader : public AlphaChildShader {
 public:
  static constexpr int kMaxQuads = 500;

  ParticleShader();
  int GetKind() const override { return kShaderParticle; }
  std::string GetName() const override { return "particle"; }
  ShaderItem* NewItem() override { return new ParticleItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void BindState() override;
  void DrawItem(ShaderItem& item) override;

  // Queues the particles of `source` with `texture` (none: white), its blend type (2 adds its
  // colour, any other blends by alpha), the fade and the view depth it sorts by. The source must
  // live until the frame is drawn.
  void AddItem(const ParticleQuadSource& source, TextureRef texture, int blendType, float fade,
               float viewDepth);

  // Quads drawn by the last item.
  int lastQuads = 0;

 private:
  platform::gpu::Buffer vertices_;
  platform::gpu::Buffer indices_;
  std::vector<ParticleVertex> scratch_;
};

// The particle shader of the table, or none before the table is built.
ParticleShader* GetParticleShader();

}  // namespace caldrix
