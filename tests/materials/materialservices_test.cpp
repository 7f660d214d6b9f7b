/*
 * Tests the services that RegisterMaterials() installs for meshes and the path tracer, over a
 * small program folder made for each test. A material goes in through a one-triangle mesh, a
 * description call or a scene, and the tests compare what comes out: the saved and reloaded
 * record, the shading values, the path tracer's kind and factors, or whether an instance was
 * added. Order matters in the fixture, since the pictures must be in the folder before Start() and
 * registration comes after it.
 */
#include "materials/materialservices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "persist/dynmemstream.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscene.h"

namespace caldrix {
namespace {

class MaterialServicesTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    PutPicture("data/region/paver.dds");
    // The tests that expect the paver to have a PBR map of its own count on this second picture.
    PutPicture("data/region/detail/paver~p.dds");
    Start();
    RegisterMaterials();
  }
  // Registration is undone first, while the registries and the file stack it was made over still
  // exist; the base TearDown() drops them.
  void TearDown() override {
    UnregisterMaterials();
    MaterialLibrary::TearDown();
  }
  // The mesh gets its own copy of the material, so what a test changes in its local one afterwards
  // does not reach the mesh.
  static std::unique_ptr<Mesh> MeshOf(const Material& material) {
    const std::vector<MeshVertex> vertices = {
        {{0, 0, 0}, {0, 1, 0}, 0, 0}, {{1, 0, 0}, {0, 1, 0}, 1, 0}, {{0, 0, 1}, {0, 1, 0}, 0, 1}};
    return Mesh::Create(std::make_shared<Material>(material), {0, 1, 2}, vertices);
  }
};

TEST_F(MaterialServicesTest, MeshRecordsCarryTheirMaterial) {
  Material material =
      Material::FromColor({1, 1, 1, 1}, GetTexture("data\\region\\paver.dds", 0), 12, -1, true);
  material.name = "Dlažba";
  material.cull = false;
  std::unique_ptr<Mesh> mesh = MeshOf(material);
  DynMemStream stream;
  ASSERT_TRUE(mesh->Save(stream, nullptr));
  stream.Seek(0);
  Mesh back;
  // Read as part of a model file of the newest version.
  ASSERT_TRUE(LoadMeshGeometry(back, stream, 108, false, nullptr, false));
  ASSERT_NE(back.GetMaterial(), nullptr);
  EXPECT_EQ(back.GetMaterial()->name, "Dlažba");
  EXPECT_EQ(back.GetMaterial()->colorTex->name(), "data\\region\\paver.dds");
  EXPECT_FALSE(GetMaterialCull(back.GetMaterial().get()));
  EXPECT_EQ(GetMaterialColorTexture(back.GetMaterial().get()).path, "data\\region\\paver.dds");
}

TEST_F(MaterialServicesTest, MeshShadingFollowsTheMaterial) {
  Material material = Material::FromColor({0.5f, 0.25f, 1.0f, 0.5f},
                                          GetTexture("data\\region\\paver.dds", 0), 0, 125, true);
  material.uvMat0 = {2, 0, 0, 0.5f};
  material.fade = 0.25f;
  material.clamp = true;
  std::unique_ptr<Mesh> mesh = MeshOf(material);
  MeshShading shading;
  GetMeshShadingSource()->Describe(*mesh, &shading);
  EXPECT_EQ(shading.renderGroup, 125);
  EXPECT_FLOAT_EQ(shading.colour.w, 0.5f);
  EXPECT_FLOAT_EQ(shading.uvRows[0].x, 2.0f);
  EXPECT_FLOAT_EQ(shading.scale, 0.25f);
  EXPECT_TRUE(shading.ownPbrTexture);
  EXPECT_EQ(shading.clamp, 1);
  // The mesh holds a copy, so this also requires a material and its copy to give the same key;
  // only the low 32 bits are compared.
  EXPECT_EQ(shading.batchKey, static_cast<uint32_t>(material.GetKey()));
}

TEST_F(MaterialServicesTest, PathTracerDescriptions) {
  PtScene scene;
  struct Case {
    int shader;
    int kind;
    bool cutFlag;
  };
  for (const Case c :
       {Case{8, 0, false}, Case{14, 1, true}, Case{15, 2, false}, Case{24, 3, false}}) {
    Material material = Material::FromColor({0.5f, 1.0f, 0.0f, 0.8f}, nullptr, 0, c.shader, false);
    material.shaderParm = 0.75f;
    material.pbr[0] = 0.3f;
    PtMaterialDesc desc;
    FillPtMaterialDesc(desc, nullptr, scene, material);
    EXPECT_EQ(desc.kind, c.kind) << c.shader;
    EXPECT_EQ(desc.cutFlag, c.cutFlag) << c.shader;
    // Colour goes from display to linear values, 0.5 becoming about 0.218, while alpha stays as
    // given, 0.8.
    EXPECT_NEAR(desc.colour.x, std::pow(0.5f, 2.2f), 1e-6f);
    EXPECT_FLOAT_EQ(desc.colour.w, 0.8f);
    EXPECT_FLOAT_EQ(desc.pbr.x, 0.3f);
  }
  // A PBR map of its own gives the values: the factors are 1, 1, 0.
  const Material mapped =
      Material::FromColor({1, 1, 1, 1}, GetTexture("data\\region\\paver.dds", 0), 0, -1, true);
  PtMaterialDesc desc;
  FillPtMaterialDesc(desc, nullptr, scene, mapped);
  EXPECT_FLOAT_EQ(desc.pbr.x, 1.0f);
  EXPECT_FLOAT_EQ(desc.pbr.z, 0.0f);
}

// Only opaque groups and group 127 reach the path tracer; see-through (125), unset (0) and
// the special groups past 29 stay the rasteriser's.
TEST_F(MaterialServicesTest, PathTracedRenderGroups) {
  PtScene scene;
  ASSERT_TRUE(scene.CreateDevice());
  const std::vector<MeshVertex> vertices = {
      {{0, 0, 0}, {0, 1, 0}, 0, 0}, {{1, 0, 0}, {0, 1, 0}, 1, 0}, {{0, 0, 1}, {0, 1, 0}, 0, 1}};
  const uint32_t indices[] = {0, 1, 2};
  struct Case {
    int group;
    bool traced;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{8, true}, Case{29, true},
                       Case{30, false}, Case{125, false}, Case{126, false}, Case{127, true}}) {
    const Material material = Material::FromColor({1, 1, 1, 1}, nullptr, 0, c.group, false);
    // Instances pile up in the one scene over the cases, so each case is measured against the
    // count just before its own call.
    const size_t before = scene.Instances().size();
    EXPECT_EQ(AddMaterialMesh(scene, nullptr, vertices.data(), 3, indices, 3, material,
                              Matrix::Identity, Matrix::Identity, kPtMaskObjects, nullptr),
              c.traced)
        << c.group;
    EXPECT_EQ(scene.Instances().size(), before + (c.traced ? 1 : 0)) << c.group;
    if (c.traced) {
      EXPECT_EQ(scene.Instances().back()->mesh->desc.kind, 0) << c.group;
    }
  }
}

TEST_F(MaterialServicesTest, LoadFixUpsOfSkinnedAndPlantMeshes) {
  // The cast reaches ApplyLoadFixUp() and MakeRoughCut() of the concrete class and holds only
  // while RegisterMaterials() has installed a MaterialServices.
  const MaterialServices& services =
      static_cast<const MaterialServices&>(*GetMeshMaterialServices());
  Material material;
  material.shader = 24;
  material.pbr[1] = 0.9f;
  MaterialLoadFixUp fixUp = DecideLoadedMaterialFixUp(24, false, true);
  services.ApplyLoadFixUp(material, fixUp);
  EXPECT_EQ(material.shader, 24);
  // The fix-up brings the second PBR value from 0.9 down to 0.2 and leaves shader 24 as it was.
  EXPECT_FLOAT_EQ(material.pbr[1], 0.2f);
  Material rough = *services.MakeRoughCut(material);
  EXPECT_EQ(rough.type, kRoughCutType);
  // Pointers are compared: the rough cut must use the shared bump map itself, not an equal one.
  EXPECT_EQ(rough.bumpTex.get(), RoughCutBumpMap());
}

}  // namespace
}  // namespace caldrix
