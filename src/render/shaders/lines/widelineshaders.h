#pragma once

#include <memory>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "render/shaders/alpha/alphashader.h"
#include "render/shaders/plan/planshader.h"

namespace caldrix {

class RenderGeom;

inline constexpr int kShaderTileWideLine = 5;
inline constexpr int kShaderAlphaWideLine = 130;

// A wide line of a 3D pass: the plan's wide-line item (geometry, texture, 64-byte block).
class AlphaWideLineItem final : public PlanShapeItem {
 public:
  bool AddToFrameKey(Hash64& key) const override {
    static_assert(sizeof(AlphaWideLineItem) == sizeof(PlanShapeItem));
    return AddShapeToKey(key);
  }
};

// Wide lines over the 3D scene, drawn by the alpha parent among its other see-through items
// (entry 130), alpha blended over the scene colour.
class AlphaWideLineShader : public AlphaChildShader {
 public:
  AlphaWideLineShader();

  int GetKind() const override { return kShaderAlphaWideLine; }
  std::string GetName() const override { return "AlphaWideLine"; }
  ShaderItem* NewItem() override { return new AlphaWideLineItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  // Queues `geom` (a wide-line strip) with `texture` (none: white), a gamma-encoded colour,
  // the first two columns of `textureMatrix` as texture-coordinate rows, the sort depth and the
  // depth flag (0 drawn over everything, 1 depth-tested).
  void AddItem(std::shared_ptr<const RenderGeom> geom, TextureRef texture, const Float4& colour,
               const Matrix& textureMatrix, float sortDepth, int depthFlag);

  // Binds program, layout and sampler and forgets the cached block.
  void BindState() override;
  // Draws one of its items with the state its parent set.
  void DrawItem(ShaderItem& item) override;

  PlanShapeParms parms;
};

// Wide lines lying on the ground, drawn into the G-buffer with the terrain (entry 5): its own
// queue, depth-tested without writes, in queue order.
class TileWideLineShader : public Shader {
 public:
  TileWideLineShader();

  void Draw() override;
  int GetKind() const override { return kShaderTileWideLine; }
  std::string GetName() const override { return "TileWideLine"; }
  ShaderItem* NewItem() override { return new AlphaWideLineItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  // As `AlphaWideLineShader::AddItem`, always depth-tested.
  void AddItem(std::shared_ptr<const RenderGeom> geom, TextureRef texture, const Float4& colour,
               const Matrix& textureMatrix);

  PlanShapeParms parms;
  uint64_t constantUploads = 0;
};

}  // namespace caldrix
