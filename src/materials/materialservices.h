#pragma once

#include <cstdint>

#include "mesh/meshmaterial.h"
#include "render/shaders/mesh/meshshader.h"

namespace caldrix {

class Material;
struct Matrix;
class Object;
class PtScene;
struct MeshVertex;
struct PtMaterialDesc;

// What the libraries below ask of the material record: the mesh builders and the model
// reader (MeshMaterialServices) and the mesh shaders (MeshShadingSource). The materials
// library installs one instance of each at start-up (RegisterMaterials).
class MaterialServices final : public MeshMaterialServices, public MeshShadingSource {
 public:
  std::shared_ptr<Material> Read(DataStream& stream, int version,
                                 PersistStream* persist) const override;
  bool Write(DataStream& stream, const Material& material, PersistStream* persist) const override;
  void GetUvTransform(const Material& material, Float4 rows[2]) const override;
  int GetRenderGroup(const Material& material) const override;
  int GetMaterialType(const Material& material) const override;
  std::string_view GetName(const Material& material) const override;
  bool GetCull(const Material& material) const override;
  void ApplyLoadFixUp(Material& material, const MaterialLoadFixUp& fixUp) const override;
  std::shared_ptr<Material> CreateDefault() const override;
  MaterialColorTexture GetColorTexture(const Material& material) const override;
  std::shared_ptr<Material> MakeRoughCut(const Material& material) const override;
  std::shared_ptr<Material> FromColor(const Float4& color, int materialType,
                                      int renderGroup) const override;
  std::shared_ptr<Material> Recolor(const Material& material, const Float4& color) const override;

  // MeshShadingSource: the mesh's material as the mesh shaders take it (the white default
  // material for a mesh without one).
  void Describe(const Mesh& mesh, MeshShading* shading) const override;
};

// Fills a path-tracer description of a surface drawn with `material` for `owner`: the colour
// and PBR images (read back once per scene), the linear colour, the PBR factors (1, 1, 0 when
// a PBR map of its own gives the values), cull, the UV rows and the kind by shader.
void FillPtMaterialDesc(PtMaterialDesc& desc, Object* owner, PtScene& scene,
                        const Material& material);

// Whether surfaces of a render group are path-traced: the opaque groups 1..29 and group 127
// (traced as plain). Transparent (125), mirror and other special groups are left to the
// rasteriser.
bool IsPathTracedGroup(int renderGroup);

// Adds one mesh drawn with `material` to a path-traced scene, placed by `world` (normals by
// `normalMatrix`), under the ray mask `mask`; meshes of one `key` share their built mesh. A
// material of a group that is not path-traced adds nothing (false). UI thread only.
bool AddMaterialMesh(PtScene& scene, Object* owner, const MeshVertex* vertices, int vertexCount,
                     const uint32_t* indices, int indexCount, const Material& material,
                     const Matrix& world, const Matrix& normalMatrix, uint32_t mask,
                     const void* key);

}  // namespace caldrix
