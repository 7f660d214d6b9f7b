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

}  // namespace
}  // namespace caldrix
