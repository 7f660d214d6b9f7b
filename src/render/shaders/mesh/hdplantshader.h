#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "render/shaders/mesh/meshdepthshader.h"
#include "render/shaders/mesh/meshshader.h"

namespace caldrix {

class Mesh;
class Object;

inline constexpr int kShaderHDPlant = 24;
inline constexpr int kShaderHDPlantDepth = 79;
inline constexpr int kShaderHDPlantSelGlow = 90;

// Program variants of the high-detail plant shaders: bit 1 sways the mesh with the wind, bit 2
// dithers a partly transparent material.
inline constexpr int kHDPlantWindVariant = 1;
inline constexpr int kHDPlantDitherVariant = 2;
inline constexpr int kHDPlantVariants = 4;

// The height under which a plant's branches are trimmed (its "BaseClearance"), for the object
// a plant mesh is drawn for; 0 for other objects. The plants register it.
using PlantClearanceFunction = float (*)(Object* object);
void SetPlantClearanceFunction(PlantClearanceFunction function);

// A mesh item of a high-detail plant: it knows its program variant, marks one-sided materials
// in its flags (16/255) and carries the plant's trimming height as its second info value.
class HDPlantItem : public MeshItem {
 public:
  void Setup(const MeshDrawRequest& request) override;
  int variant = -1;
};

// The stand-in of a high-detail plant mesh that the coarse picture of a moving camera draws:
// of its pieces (corners joined through triangles: a leaf cluster, a twig, a trunk) those
// longer than a quarter of the mesh stay whole, of the others one in three is kept, enlarged
// by the square root of three about its centre so the crown keeps its mass. Same material and
// per-vertex data. Null when nothing would be left out (or all), and for dynamic, skinned or
// morphing meshes.
std::unique_ptr<Mesh> ThinPlantMesh(const Mesh& mesh);
// The stand-in of `mesh` (itself when it has none or no GPU geometry), made on first use and
// kept with the mesh's GPU geometry, which every copy of the model shares.
const Mesh& MovingPlantMesh(const Mesh& mesh);

// The wind that sways high-detail plants: 32 rotation matrices about each branch's root,
// eased towards the design's wind amount and advanced once per application frame, only in 3D
// passes; other passes see the plants at rest.
class HDPlantWind {
 public:
  HDPlantWind();

  // Advances and fills the matrices for the current pass (see the class comment) and binds
  // them to vertex uniform block 2.
  void Update();

  // The strength the wind amount setting (0..4, 0 counting as 2) eases towards.
  static float TargetStrength(int windAmount);

  std::array<Matrix, 32> matrices;
  std::array<float, 32> phases{};
  float strength = 0.0f;
  float phase = 0.0f;
  int64_t frame = -1;
  bool valid = false;
};

// The streams of a plant mesh beside the mesh vertices and instances: wind (16 bytes per
// vertex, slot 2) and trimming height (4 bytes, slot 3); meshes without them read zeros.
std::vector<platform::gpu::VertexAttrib> HDPlantInputLayout();
bool DrawHDPlantInstances(const platform::gpu::VertexLayout& layout, const MeshItem& item);

// The four programs of a plant shader's variants (variant 0 is the shader's own program).
class HDPlantVariants {
 public:
  using Compiler = std::function<bool(const std::vector<ShaderDefine>&, platform::gpu::Program&)>;
  // Compiles variants 1 to 3 with the shader's `defines` and kWind / kDither set to 1; a
  // variant that does not compile keeps its previous program.
  bool Compile(const std::vector<ShaderDefine>& defines, const Compiler& compile);
  // The program of `variant`; `base` (the shader's own) for variant 0 and unknown variants.
  const platform::gpu::Program& Get(const platform::gpu::Program& base, int variant) const;

 private:
  std::array<platform::gpu::Program, kHDPlantVariants> programs_;
};

// High-detail plants into the scene targets of the 3D passes (entry 24).
class HDPlantShader : public MeshShaderBase {
 public:
  explicit HDPlantShader(const MeshShaderConfig& config);

  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;
  void Draw() override;
  ShaderItem* NewItem() override { return new HDPlantItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  HDPlantWind wind;
  // Program switches in the last draw, for tests.
  uint64_t variantBinds = 0;

 protected:
  bool DrawInstances(const MeshItem& item) const override;

 private:
  HDPlantVariants variants_;
};

// High-detail plants depth only (entry 79): shadow maps and the other depth passes, swayed by
// the plant shader's wind.
class HDPlantDepthShader : public MeshDepthShader {
 public:
  HDPlantDepthShader(std::string sourceFile, int entry, std::string name);

  int GetKind() const override { return kShaderHDPlantDepth; }
  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;
  void Draw() override;
  ShaderItem* NewItem() override { return new HDPlantItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

 protected:
  bool DrawInstances(const MeshItem& item) const override;
  // Binds the item's variant when it differs from the one bound.
  void BindVariant(const MeshItem& item, int& bound);

 private:
  HDPlantVariants variants_;
};

// High-detail plants into the stencil mask of the selection glow (entry 90); draws nothing in
// the ordinary passes.
class HDPlantSelGlowShader : public HDPlantDepthShader {
 public:
  HDPlantSelGlowShader();
  void Draw() override {}
  void DrawSelGlow(const platform::gpu::DepthState& depth,
                   const platform::gpu::StencilState& stencil) override;
};

// The plant shader of the table, or none.
HDPlantShader* GetHDPlantShader();

}  // namespace caldrix
