#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shader.h"

namespace caldrix {

class MeshRenderGeom;

inline constexpr int kShaderMeshPSDepth = 92;
inline constexpr int kShaderMeshPSBlend = 93;
inline constexpr int kShaderPlanShadows = 139;

// The soft drop shadows of the plan view. The plan-shadow renderer draws the casting meshes
// into a depth map from the sun (MeshPSDepthShader), then the receiving meshes seen from above
// into the plan-shadow picture, darkened where the map shadows them (MeshPSBlendShader); the
// plan frame multiplies that picture over the finished plan (PlanShadowsShader). The renderer
// fills every block and holds the meshes' geometry for the frame. UI thread.

// 80 bytes: the mesh's world position to the sun's clip space (transposed), then the cut-out
// threshold of the texture's alpha (0: none) and three unused floats.
struct MeshPSDepthParms {
  float worldToLight[16];
  float cutout[4];
};
static_assert(sizeof(MeshPSDepthParms) == 80);

class MeshPSDepthItem : public ShaderItem {
 public:
  void Reset() override;
  const MeshRenderGeom* geom = nullptr;
  int cullMode = kCullBack;  // 0 none, 1 back, 2 front
  MeshPSDepthParms constants{};
  TextureRef texture;
};

// 160 bytes: the mesh's world position to the plan's clip space and to the sun's clip space
// (both transposed), then darkness (0..1), depth bias, cut-out threshold and one unused float,
// and four unused floats.
struct MeshPSBlendParms {
  float worldToPlan[16];
  float worldToLight[16];
  float shadow[4];
  float unused[4];
};
static_assert(sizeof(MeshPSBlendParms) == 160);

class MeshPSBlendItem : public ShaderItem {
 public:
  void Reset() override;
  const MeshRenderGeom* geom = nullptr;
  MeshPSBlendParms constants{};
  TextureRef texture;
};

// 80 bytes: the plan's screen quad to the plan-shadow picture's coordinates (transposed), then
// the strength (0 leaves the plan as it is, 1 multiplies the picture in fully) and three unused.
struct PlanShadowsParms {
  float quadToShadow[16];
  float strength[4];
};
static_assert(sizeof(PlanShadowsParms) == 80);

class PlanShadowsItem : public ShaderItem {
 public:
  void Reset() override;
  PlanShadowsParms constants{};
  TextureRef texture;
};

// Casting meshes into the plan-shadow depth map (entry 92): depth only, culled as each item
// asks (as the depth passes choose their rasterizer state).
class MeshPSDepthShader : public Shader {
 public:
  MeshPSDepthShader();
  void Draw() override;
  void EndFrame() override;
  int GetKind() const override { return kShaderMeshPSDepth; }
  std::string GetName() const override { return "MeshPSDepth"; }
  ShaderItem* NewItem() override { return new MeshPSDepthItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  void AddItem(const MeshRenderGeom* geom, int cullMode, const MeshPSDepthParms& constants,
               TextureRef texture);

 private:
  const platform::gpu::View* cachedTexture_ = nullptr;
};

// Receiving meshes into the plan-shadow picture (entry 93), looked up in the depth map.
class MeshPSBlendShader : public Shader {
 public:
  MeshPSBlendShader();
  void Draw() override;
  void EndFrame() override;
  int GetKind() const override { return kShaderMeshPSBlend; }
  std::string GetName() const override { return "MeshPSBlend"; }
  ShaderItem* NewItem() override { return new MeshPSBlendItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  void AddItem(const MeshRenderGeom* geom, const MeshPSBlendParms& constants, TextureRef texture);

  // The plan-shadow depth map of the scene (its depth as a single-channel view); the
  // plan-shadow renderer sets it before the blend pass. Without one nothing is drawn.
  const platform::gpu::View* depthMap = nullptr;

 private:
  const platform::gpu::View* cachedTexture_ = nullptr;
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
