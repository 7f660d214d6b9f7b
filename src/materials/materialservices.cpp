/*
 * Gives callers access to a Material through plain functions: reading and writing records,
 * querying fields, making altered copies, and flattening a material for drawing or path tracing.
 * MakeRoughCut and Recolor leave their argument alone and return a new shared material, while
 * ApplyLoadFixUp changes the one it is given. For path tracing, AddMaterialMesh checks the shader
 * group, has FillPtMaterialDesc build the description and register the textures, and then adds the
 * mesh to the scene.
 */
#include "materials/materialservices.h"

#include <cmath>

#include "materials/material.h"
#include "mesh/mesh.h"
#include "render/pathtracer/scene/ptscene.h"
#include "render/shaders/alpha/alphashader.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr float kGamma = 2.2f;

// Lets Describe pass an unset texture on as a null view.
TextureRef ViewOf(const Texture* texture) { return texture ? texture->view : nullptr; }

// The surfaces accents lie on (decking, a pool's finish, a patio's top) mark the stencil that
// the accent shader draws over.
bool IsAccentHostKind(int32_t type) { return type == 6 || type == 12 || type == 33; }

}  // namespace

std::shared_ptr<Material> MaterialServices::Read(DataStream& stream, int version,
                                                 PersistStream* persist) const {
  auto material = std::make_shared<Material>();
  // A failed read gives null, so callers never receive the reset material that ReadBinary leaves
  // behind.
  if (!material->ReadBinary(stream, version, persist)) return nullptr;
  return material;
}

bool MaterialServices::Write(DataStream& stream, const Material& material,
                             PersistStream* persist) const {
  return material.WriteBinary(stream, persist);
}

void MaterialServices::GetUvTransform(const Material& material, Float4 rows[2]) const {
  rows[0] = material.uvMat0;
  rows[1] = material.uvMat1;
}

int MaterialServices::GetRenderGroup(const Material& material) const { return material.shader; }

int MaterialServices::GetMaterialType(const Material& material) const { return material.type; }

std::string_view MaterialServices::GetName(const Material& material) const { return material.name; }

bool MaterialServices::GetCull(const Material& material) const { return material.cull; }

void MaterialServices::ApplyLoadFixUp(Material& material, const MaterialLoadFixUp& fixUp) const {
  material.shader = fixUp.renderGroup;
  // The group is assigned in any case, but the key is dropped only when the caller says that the
  // group differs. Replacing the textures further down drops it regardless.
  if (fixUp.groupChanged) material.key = 0;
  if (fixUp.clearCull) material.cull = false;
  if (fixUp.defaultPbr) {
    // The group's own values: high-detail plants are matt, every other group takes the
    // program's defaults.
    const float smoothness = fixUp.renderGroup == kHDPlantShader ? 0.2f : kDefaultPbr[1];
    material.pbr[0] = kDefaultPbr[0];
    material.pbr[1] = smoothness;
    material.pbr[2] = kDefaultPbr[2];
  }
  if (fixUp.defaultTextures) {
    material.bumpTex.Set(DefaultBumpMap());
    material.pbrTex.Set(DefaultWhiteMap());
    material.key = 0;
  }
}

std::shared_ptr<Material> MaterialServices::CreateDefault() const {
  return std::make_shared<Material>();
}

MaterialColorTexture MaterialServices::GetColorTexture(const Material& material) const {
  MaterialColorTexture out;
  Texture* texture = material.colorTex.get();
  // A missing texture and the default white one are treated alike: the result goes back as
  // constructed, without `present` being set.
  if (!texture || IsDefaultWhite(texture)) return out;
  out.present = true;
  out.path = texture->name();
  out.aspect = texture->aspect;
  // The logical width wins when it is not zero; otherwise the texture's actual width is used.
  out.pixelWidth = texture->logicalWidth ? texture->logicalWidth : texture->width;
  // The sizes are known only for textures with material info; for others they keep their initial
  // values.
  if (const MaterialInfo* info = texture->GetMaterialInfo()) {
    out.sizeX = info->sizeX;
    out.sizeY = info->sizeY;
  }
  return out;
}

std::shared_ptr<Material> MaterialServices::MakeRoughCut(const Material& material) const {
  // Works on a copy because the original may be shared. The copy brings the original's key with
  // it, which is why the key is put back to 0 after the changes.
  auto copy = std::make_shared<Material>(material);
  copy->type = kRoughCutType;
  copy->SetBumpTexture(nullptr);
  copy->key = 0;
  return copy;
}

std::shared_ptr<Material> MaterialServices::FromColor(const Float4& color, int materialType,
                                                      int renderGroup) const {
  return std::make_shared<Material>(
      Material::FromColor(color, nullptr, materialType, renderGroup, true));
}

std::shared_ptr<Material> MaterialServices::Recolor(const Material& material,
                                                    const Float4& color) const {
  auto copy = std::make_shared<Material>(material);
  copy->color = color;
  copy->key = 0;
  return copy;
}

void MaterialServices::Describe(const Mesh& mesh, MeshShading* shading) const {
  // Only the PBR values are written for a mesh without a material. The other fields keep what the
  // caller's struct holds, so it must arrive with its defaults set.
  if (!mesh.GetMaterial()) {
    // The default material: white, culled, the program's PBR values.
    for (int i = 0; i < 3; ++i) shading->pbr[i] = kDefaultPbr[i];
    return;
  }
  const Material& material = *mesh.GetMaterial();
  shading->uvRows[0] = material.uvMat0;
  shading->uvRows[1] = material.uvMat1;
  shading->colour = material.color;
  for (int i = 0; i < 3; ++i) shading->pbr[i] = material.pbr[i];
  // `scale` receives the material's fade; it has nothing to do with the UV scale, which is part of
  // the rows above.
  shading->scale = material.fade;
  shading->shaderParm = material.shaderParm;
  shading->ownPbrTexture = material.HasPbrTexture();
  shading->cull = material.cull;
  shading->clamp = material.clamp ? 1 : 0;
  shading->renderGroup = material.shader;
  shading->accentHost = IsAccentHostKind(material.type);
  // The slots are fixed: 0 for colour, 1 for bump, 2 for PBR.
  shading->textures[0] = ViewOf(material.colorTex.get());
  shading->textures[1] = ViewOf(material.bumpTex.get());
  shading->textures[2] = ViewOf(material.pbrTex.get());
  shading->batchKey = static_cast<uint32_t>(material.GetKey());
}

void FillPtMaterialDesc(PtMaterialDesc& desc, Object* owner, PtScene& scene,
                        const Material& material) {
  desc.owner = owner;
  desc.colourImage = scene.AddTexture(material.colorTex.get(), true, 0);
  desc.pbrImage = scene.AddTexture(material.pbrTex.get(), true, 0);
  // The power of 2.2 turns display colours into linear light: 0.5 becomes about 0.218. Opacity is
  // not a colour and passes unchanged.
  desc.colour = {std::pow(material.color.x, kGamma), std::pow(material.color.y, kGamma),
                 std::pow(material.color.z, kGamma), material.color.w};
  // A material with its own PBR map has its three numbers set aside, and 1, 1 and 0 go in their
  // place.
  desc.pbr = material.HasPbrTexture() ? Point3{1.0f, 1.0f, 0.0f}
                                      : Point3{material.pbr[0], material.pbr[1], material.pbr[2]};
  desc.cull = material.cull;
  desc.uvRow0 = material.uvMat0;
  desc.uvRow1 = material.uvMat1;
  // Only coverings pass their shader parameter on, as a cut value. The other kinds leave the cut
  // fields as PtMaterialDesc initialises them, and shaders not named here become kind 0.
  switch (material.shader) {
    case kCoveringShader:
      desc.kind = 1;
      desc.cutValue = material.shaderParm;
      desc.cutFlag = true;
      break;
    case kPlantShader:
      desc.kind = 2;
      break;
    case kHDPlantShader:
      desc.kind = 3;
      break;
    default:
      desc.kind = 0;
      break;
  }
}

// Both ends of the range count, so 1 and 29 pass and 0 does not. kShaderAlphaMeshMod is tested by
// itself and passes whatever its number.
bool IsPathTracedGroup(int renderGroup) {
  return renderGroup == kShaderAlphaMeshMod || (renderGroup >= 1 && renderGroup <= 29);
}

bool AddMaterialMesh(PtScene& scene, Object* owner, const MeshVertex* vertices, int vertexCount,
                     const uint32_t* indices, int indexCount, const Material& material,
                     const Matrix& world, const Matrix& normalMatrix, uint32_t mask,
                     const void* key) {
  // Checked before the description is filled, because filling it already adds textures to the
  // scene. A refused mesh thus leaves the scene unchanged, and false tells the caller that it was
  // not added.
  if (!IsPathTracedGroup(material.shader)) return false;
  PtMaterialDesc desc;
  FillPtMaterialDesc(desc, owner, scene, material);
  scene.AddMesh(owner, vertices, vertexCount, indices, indexCount, desc, world, normalMatrix, mask,
                key);
  return true;
}

}  // namespace caldrix
