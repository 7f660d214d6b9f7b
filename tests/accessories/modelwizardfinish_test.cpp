#include "accessories/modelwizardfinish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "accessories/accessorytool.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modeltest.h"
#include "objects/prop.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "render/textures/texture.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// A one-pixel picture file.
const std::string kPixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63"
    "\xf8\xcf\xc0\xf0\x1f\x00\x05\x00\x01\xff\x89\x99\x3d\x1d\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82",
    67);

class ModelWizardFinishTest : public test::ModelLibrary {
 protected:
  void SetUp() override {
    ModelLibrary::SetUp();
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages_.push_back(text);
      return static_cast<int>(kAnswerOk);
    });
    tempFolder_ = *NativeFromPortable(GetFullDataPath(GetImportTempFolder()));
    fs::create_directories(tempFolder_);
    // A texture copy of the import beside its temporary model, and the user's own picture.
    WriteBytes(tempFolder_ / "temp7_wood.png", kPixelPng);
    WriteBytes(dir_.path() / "bark.png", kPixelPng);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    ModelLibrary::TearDown();
  }

  static MaterialRef Textured(const fs::path& file) {
    Texture* texture = GetTexture(PortableFromNative(file), 0);
    return std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, texture, 0, -1, false));
  }
  // Three quads: over the temporary texture, over the user's picture, plain white.
  std::unique_ptr<Model> ImportedModel() {
    auto model = std::make_unique<Model>("Import3DS1");
    auto root = Part("", model.get());
    MeshList meshes;
    meshes.push_back(Quad(Textured(tempFolder_ / "temp7_wood.png"), 0));
    meshes.push_back(Quad(Textured(dir_.path() / "bark.png"), 1));
    meshes.push_back(Quad(std::make_shared<Material>(), 2));
    root->AppendMeshes(std::move(meshes));
    model->SetRootPart(std::move(root));
    return model;
  }
  std::string Target() const { return PortableFromNative(dir_.path() / "lib" / "chair.cxm"); }
  std::vector<std::string> SavedTextures() {
    Model saved(MakeRelativeDataPath(Target()));
    saved.Load();
    std::vector<Mesh*> meshes;
    saved.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    std::vector<std::string> names;
    for (Mesh* mesh : meshes)
      names.push_back(GetFileNameOfPath(mesh->GetMaterial()->colorTex->name()));
    std::sort(names.begin(), names.end());
    return names;
  }

  // A model of one part placed at `at`: a unit quad at height 0 and one at height 1, scaled
  // by `size`, in `material`.
  static std::unique_ptr<Model> PlacedBlock(const Point3& at, const Point3& size,
                                            MaterialRef material) {
    auto model = std::make_unique<Model>("");
    auto root = Part("", model.get());
    auto body = Part("body", model.get());
    body->AddMesh(Quad(material, 0));
    body->AddMesh(Quad(material, 1));
    body->local.ScaleXYZ(size.x, size.y, size.z);
    root->AddChild(std::move(body));
    root->local.TranslateXYZ(at.x, at.y, at.z);
    model->SetRootPart(std::move(root));
    return model;
  }

  static std::vector<std::string> MaterialNames(Model& model) {
    std::vector<Mesh*> meshes;
    model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    std::vector<std::string> names;
    for (Mesh* mesh : meshes) names.push_back(mesh->GetMaterial()->name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }

  test::TempDir dir_;
  fs::path tempFolder_;
  std::vector<std::string> messages_;
};

TEST_F(ModelWizardFinishTest, TemporaryTexturesMoveOthersAreCopiedUnderTheTargetsTitle) {
  auto model = ImportedModel();
  std::string saved;
  ModelWizardHost host;
  host.modelSaved = [&saved](int, const std::string& path) { saved = path; };
  ASSERT_TRUE(FinishModelWizard(0, Target(), *model, true, host));
  EXPECT_EQ(saved, MakeRelativeDataPath(Target()));
  // The temporary prefix is gone; the user's picture stays where it was.
  EXPECT_TRUE(fs::exists(dir_.path() / "lib" / "chair_wood.png"));
  EXPECT_FALSE(fs::exists(tempFolder_ / "temp7_wood.png"));
  EXPECT_TRUE(fs::exists(dir_.path() / "lib" / "chair_bark.png"));
  EXPECT_TRUE(fs::exists(dir_.path() / "bark.png"));
  EXPECT_EQ(SavedTextures(),
            (std::vector<std::string>{"chair_bark.png", "chair_wood.png", "default_white.dds"}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ModelWizardFinishTest, ATextureThatCannotBeCopiedKeepsTheModelUnsaved) {
  auto model = ImportedModel();
  fs::remove(dir_.path() / "bark.png");
  EXPECT_FALSE(FinishModelWizard(0, Target(), *model, false, {}));
  EXPECT_FALSE(fs::exists(dir_.path() / "lib" / "chair.cxm"));
  // The user is told (the test's string table is empty, so the text is not checked).
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(ModelWizardFinishTest, AModelFileThatCannotBeWrittenIsReported) {
  auto model = ImportedModel();
  fs::create_directories(dir_.path() / "lib" / "chair.cxm");
  EXPECT_FALSE(FinishModelWizard(0, Target(), *model, false, {}));
  EXPECT_FALSE(messages_.empty());
}

TEST_F(ModelWizardFinishTest, TheSavedModelBecomesTheAccessoryToolsDefault) {
  // The photo kinds fall back to the 3D accessory while their types are not built.
  EXPECT_EQ(SetDefaultModelForKind(0, "Custom Data\\accessory\\Custom\\chair.cxm"), 45);
  const std::vector<Prop>& defaults = AccessoryToolDefaults();
  const auto row = std::find_if(defaults.begin(), defaults.end(),
                                [](const Prop& p) { return p.id == Accessory::kModelPropId; });
  ASSERT_NE(row, defaults.end());
  EXPECT_EQ(row->value, "Custom Data\\accessory\\Custom\\chair.cxm");
}

// Two placed models become one: their triangles and materials, each where it stood, and the
// sources untouched.
TEST_F(ModelWizardFinishTest, JoinedModelsKeepTheirTrianglesMaterialsAndPlaces) {
  auto oak = PlacedBlock({100, 0, 50}, {40, 20, 10}, NamedMaterial("oak", 0.6f));
  auto stone = PlacedBlock({300, 5, 50}, {10, 30, 10}, NamedMaterial("stone", 0.3f));
  const std::vector<Model*> models = {oak.get(), stone.get()};
  EXPECT_EQ(CountModelTriangles(models), 8);
  auto joined = JoinModels(models, {});
  EXPECT_EQ(joined->Root()->CountTriangles(), 8);
  EXPECT_EQ(MaterialNames(*joined), (std::vector<std::string>{"oak", "stone"}));
  const Box3 box = joined->GetBounds();
  EXPECT_FLOAT_EQ(box.minX, 100);
  EXPECT_FLOAT_EQ(box.maxX, 310);
  EXPECT_FLOAT_EQ(box.minY, 0);
  EXPECT_FLOAT_EQ(box.maxY, 35);
  // The placed objects' own models stay as they were.
  EXPECT_FLOAT_EQ(oak->GetBounds().minX, 100);
  EXPECT_EQ(oak->Root()->CountTriangles(), 4);
  EXPECT_EQ(oak->Root()->Children().size(), 1u);
}

// Set down on the ground: the middle at x = z = 0 and height 0 on the ground under it, or at
// the model's bottom when it lies wholly above the ground.
TEST_F(ModelWizardFinishTest, AJoinedModelIsSetDownOnTheGroundUnderItsMiddle) {
  struct Case {
    const char* what;
    bool hit;
    float ground;
    float expectedMinY;
  } cases[] = {
      {"above the ground: its bottom", true, 2.0f, 0.0f},
      {"reaching below the ground: the ground", true, 8.0f, -3.0f},
      {"over nothing: its bottom above 0", false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto block = PlacedBlock({-20, 5, 40}, {40, 20, 10}, NamedMaterial("oak"));
    float askedX = -1;
    float askedZ = -1;
    auto joined = JoinModels({block.get()}, [&](float x, float z, float* height) {
      askedX = x;
      askedZ = z;
      *height = c.ground;
      return c.hit;
    });
    EXPECT_FLOAT_EQ(askedX, 0.0f);
    EXPECT_FLOAT_EQ(askedZ, 45.0f);
    joined->MakeUnique(true);
    const Box3 box = joined->GetBounds();
    EXPECT_NEAR(box.minX, -20, 1e-4);
    EXPECT_NEAR(box.maxX, 20, 1e-4);
    EXPECT_NEAR(box.minZ, -5, 1e-4);
    EXPECT_NEAR(box.minY, c.expectedMinY, 1e-4);
    EXPECT_NEAR(box.maxY - box.minY, 20, 1e-4);
  }
}

// A colour texture of a variant ("file|variant") is saved as the plain file's texture.
TEST_F(ModelWizardFinishTest, JoinedModelsWearThePlainTextureOfAVariant) {
  Texture* variant = GetTexture(PortableFromNative(dir_.path() / "bark.png") + "|2", 0);
  ASSERT_NE(variant, nullptr);
  auto block = PlacedBlock(
      {0, 0, 0}, {10, 10, 10},
      std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, variant, 0, -1, false)));
  auto joined = JoinModels({block.get()}, {});
  std::vector<Mesh*> meshes;
  joined->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  ASSERT_EQ(meshes.size(), 2u);
  for (Mesh* mesh : meshes)
    EXPECT_EQ(mesh->GetMaterial()->colorTex->name(),
              MakeRelativeDataPath(PortableFromNative(dir_.path() / "bark.png")));
}

}  // namespace
}  // namespace caldrix
