#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shader.h"

namespace caldrix {

class MeshRenderGeom;

inline constexpr int kShaderMeshPSDepth = 92;
inline constexpr int kShaderMeshPSBlend = 93;
inline constexpr int kShaderPlanShadows = 139;

// The soft drop shadows of the plan view. The plan-shadow renderer draws every caster in place
// with its own identity colour and depth (MeshPSDepthShader), then again shifted along the
// shadow direction into the shadow mask, which takes the shadow colour wherever the shifted
// caster is not over itself (MeshPSBlendShader); the plan frame multiplies the cleaned mask over
// the finished plan (PlanShadowsShader). Items hold their mesh's geometry for the frame. UI
// thread.

// A caster's running number (0..16383) as the identity colour its meshes are drawn with.
void PlanShadowIdentity(int number, float out[4]);

// 48 bytes: how a cut-out caster (a leaf card: a picture with see-through parts) drops the
// pixels its picture leaves open: the texture-coordinate rows of its material, then the
// material's opacity and whether to test at all (1) or not (0), and two unused. Without the
// test every caster's triangles cast whole.
struct PlanShadowCutout {
  float uvRow0[4] = {1, 0, 0, 0};
  float uvRow1[4] = {0, 1, 0, 0};
  float alpha[4] = {1, 0, 0, 0};
};
static_assert(sizeof(PlanShadowCutout) == 48);

// The cut-out of a mesh drawn with `shading`: the plant materials test their picture's alpha,
// the way they are drawn; every other material casts whole.
PlanShadowCutout PlanShadowCutoutOf(const MeshShading& shading);

// 128 bytes: the mesh's world matrix (transposed), the caster's identity colour, its cut-out.
struct MeshPSDepthParms {
  float world[16];
  float identity[4];
  PlanShadowCutout cutout;
};
static_assert(sizeof(MeshPSDepthParms) == 128);

class MeshPSDepthItem : public ShaderItem {
 public:
  void Reset() override;
  const MeshRenderGeom* geom = nullptr;
  MeshPSDepthParms constants{};
  TextureRef picture;  // the cut-out's picture; null: none
};

// 208 bytes: the shifted world matrix and the texture matrix that maps clip space of the plan to
// the identity map's texels (both transposed), the shadow colour (linear), the caster's
// identity colour.
struct MeshPSBlendParms {
  float world[16];
  float textureMatrix[16];
  float shadowColour[4];
  float identity[4];
  PlanShadowCutout cutout;
};
static_assert(sizeof(MeshPSBlendParms) == 208);

class MeshPSBlendItem : public ShaderItem {
 public:
  void Reset() override;
  const MeshRenderGeom* geom = nullptr;
  MeshPSBlendParms constants{};
  TextureRef picture;  // the cut-out's picture; null: none
};

// 80 bytes: the plan's screen quad to the plan-shadow picture's coordinates (transposed), then
// the strength (0 leaves the plan as it is, 1 multiplies the picture in fully) and three unused.
struct PlanShadowsParms {
  float quadToShadow[16];
  float strength[4];
};
static_assert(sizeof(PlanShadowsParms) == 80);

class PlanShadowsItem final : public ShaderItem {
 public:
  void Reset() override;
  bool AddToFrameKey(Hash64& key) const override;
  PlanShadowsParms constants{};
  TextureRef texture;
};

// Casters in place, each in its identity colour with depth (entry 92), seen from above.
class MeshPSDepthShader : public Shader {
 public:
  MeshPSDepthShader();
  void Draw() override;
  int GetKind() const override { return kShaderMeshPSDepth; }
  std::string GetName() const override { return "MeshPSDepth"; }
  ShaderItem* NewItem() override { return new MeshPSDepthItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  void AddItem(const MeshRenderGeom* geom, const Matrix& world, int casterNumber,
               const PlanShadowCutout& cutout = {}, TextureRef picture = nullptr);
};

// Casters shifted by their shadow offset into the shadow mask (entry 93): the shadow colour
// where the identity map does not show the same caster, tested against the casters' depth.
class MeshPSBlendShader : public Shader {
 public:
  MeshPSBlendShader();
  void Draw() override;
  int GetKind() const override { return kShaderMeshPSBlend; }
  std::string GetName() const override { return "MeshPSBlend"; }
  ShaderItem* NewItem() override { return new MeshPSBlendItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  void AddItem(const MeshRenderGeom* geom, const Matrix& shiftedWorld, const Matrix& textureMatrix,
               const Float4& shadowColour, int casterNumber, const PlanShadowCutout& cutout = {},
               TextureRef picture = nullptr);

  // The casters' identity map of this build; the plan-shadow renderer sets it before the
  // shifted pass. Without one nothing is drawn.
  const platform::gpu::View* depthMap = nullptr;
};

// Multiplies the plan-shadow picture over the finished plan (entry 139); only the first
// queued item of a frame is drawn.
class PlanShadowsShader : public Shader {
 public:
  PlanShadowsShader();
  void Draw() override;
  int GetKind() const override { return kShaderPlanShadows; }
  ShaderItem* NewItem() override { return new PlanShadowsItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  // `quadToShadow` maps the screen quad to the picture's texture coordinates; `values` are
  // the strength and three unused floats.
  void QueueShadow(const Matrix& quadToShadow, TextureRef shadow, const float values[4]);
};

PlanShadowsShader* GetPlanShadowsShader();

}  // namespace caldrix
