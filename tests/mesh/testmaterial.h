/*
 * Supplies an in-memory material and the service object through which the mesh library reads,
 * writes, queries and derives materials. A test holds a ScopedTestMaterials, which registers its
 * own service object on construction, and then builds materials directly or lets mesh code obtain
 * them through the services. The load fix-up and the rough-cut and recolour calls leave their
 * results in plain fields, so a test can inspect what was asked for. The services keep no state
 * between calls except the switch that makes reads fail.
 */
#pragma once

// A small stand-in for the material record, registered as the mesh library's material
// services for the tests of this folder. Its stream form: a 32-bit name length, the name, the
// render group, the two texture transform rows and the cull flag.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/math/float4.h"
#include "mesh/meshattributes.h"
#include "mesh/meshmaterial.h"
#include "persist/datastream.h"

namespace caldrix {

class Material {
 public:
  std::string name = "default";
  int32_t renderGroup = 8;
  Float4 uv[2] = {kIdentityUvRows[0], kIdentityUvRows[1]};
  uint8_t cull = 1;
  int32_t materialType = 0;
  // What the loader asked for.
  bool defaultTextures = false;
  bool defaultPbr = false;
  // Takes the fix-up's groupChanged on load and is set outright on a rough-cut copy.
  bool keyCleared = false;
  // What the builders read and make.
  Float4 color = {1, 1, 1, 1};
  MaterialColorTexture colorTexture;
  std::string bumpTexture;
};

namespace test {

class TestMaterialServices : public MeshMaterialServices {
 public:
  // Reads fail once `failReads` is set, to show a failed material read.
  bool failReads = false;

  // Fields must be read in the order Write puts them out. Any short read returns null and drops
  // the partly filled material.
  std::shared_ptr<Material> Read(DataStream& stream, int, PersistStream*) const override {
    if (failReads) return nullptr;
    uint32_t length = 0;
    // The length is checked against the bytes left before the name is resized, so a corrupt length
    // such as 0xFFFFFFFF fails here instead of asking for a 4 GB string.
    if (stream.Read(&length, 4) != 4 || length > stream.Remaining()) return nullptr;
    auto material = std::make_shared<Material>();
    material->name.resize(length);
    if (stream.Read(material->name.data(), length) != length) return nullptr;
    if (stream.Read(&material->renderGroup, 4) != 4) return nullptr;
    if (stream.Read(material->uv, sizeof(material->uv)) != sizeof(material->uv)) return nullptr;
    if (stream.Read(&material->cull, 1) != 1) return nullptr;
    return material;
  }

  // Stops at the first short write, leaving earlier bytes in the stream. Colour, material type and
  // textures are not written, so a material read back has their defaults.
  bool Write(DataStream& stream, const Material& material, PersistStream*) const override {
    const uint32_t length = static_cast<uint32_t>(material.name.size());
    return stream.Write(&length, 4) == 4 && stream.Write(material.name.data(), length) == length &&
           stream.Write(&material.renderGroup, 4) == 4 &&
           stream.Write(material.uv, sizeof(material.uv)) == sizeof(material.uv) &&
           stream.Write(&material.cull, 1) == 1;
  }

  void GetUvTransform(const Material& material, Float4 rows[2]) const override {
    rows[0] = material.uv[0];
    rows[1] = material.uv[1];
  }

  int GetRenderGroup(const Material& material) const override { return material.renderGroup; }
  int GetMaterialType(const Material& material) const override { return material.materialType; }
  // The view points into the material's own string, so it must not outlive the material or a
  // change of its name.
  std::string_view GetName(const Material& material) const override { return material.name; }
  bool GetCull(const Material& material) const override { return material.cull != 0; }

  void ApplyLoadFixUp(Material& material, const MaterialLoadFixUp& fixUp) const override {
    material.renderGroup = fixUp.renderGroup;
    // Culling can only be turned off here; without clearCull the value read from the stream stays.
    if (fixUp.clearCull) material.cull = 0;
    material.defaultTextures = fixUp.defaultTextures;
    material.defaultPbr = fixUp.defaultPbr;
    material.keyCleared = fixUp.groupChanged;
  }

  std::shared_ptr<Material> CreateDefault() const override { return std::make_shared<Material>(); }

  MaterialColorTexture GetColorTexture(const Material& material) const override {
    return material.colorTexture;
  }

  std::shared_ptr<Material> MakeRoughCut(const Material& material) const override {
    // Works on a copy because the source may be shared by other meshes.
    auto copy = std::make_shared<Material>(material);
    copy->materialType = kRoughCutMaterialType;
    copy->bumpTexture = kRoughCutBumpTexture;
    copy->keyCleared = true;
    return copy;
  }

  std::shared_ptr<Material> FromColor(const Float4& color, int materialType,
                                      int renderGroup) const override {
    auto material = std::make_shared<Material>();
    material->name = "colour";
    material->color = color;
    material->materialType = materialType;
    material->renderGroup = renderGroup;
    return material;
  }

  std::shared_ptr<Material> Recolor(const Material& material, const Float4& color) const override {
    auto copy = std::make_shared<Material>(material);
    copy->color = color;
    return copy;
  }
};

// Registers the stand-in for one test's lifetime.
class ScopedTestMaterials {
 public:
  ScopedTestMaterials() { SetMeshMaterialServices(&services); }
  // Runs before the services member is destroyed, so the registered pointer never dangles. It
  // registers null, not the previous services, so scopes should not be nested.
  ~ScopedTestMaterials() { SetMeshMaterialServices(nullptr); }
  ScopedTestMaterials(const ScopedTestMaterials&) = delete;
  ScopedTestMaterials& operator=(const ScopedTestMaterials&) = delete;

  TestMaterialServices services;
};

inline std::shared_ptr<Material> MakeMaterial(const std::string& name, int group) {
  auto material = std::make_shared<Material>();
  material->name = name;
  material->renderGroup = group;
  return material;
}

}  // namespace test
}  // namespace caldrix
