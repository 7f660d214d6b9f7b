/*
 * Tests model lists and merged models against a small cache that the fixture provides through
 * hooks. SaveQuad writes model files, the code under test asks for them by path, and the hooks
 * load them through Source. A source is loaded once and kept until TearDown, so files must be
 * saved before they are first asked for.
 */
#include "models/modellistmgr.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/text/stringtable.h"
#include "models/mergedmodel.h"
#include "models/modelcache.h"
#include "models/modeltest.h"
#include "persist/datapaths.h"

namespace caldrix {
namespace {

// A small model cache over the test's program folder, as the application keeps one.
class CachedModelsTest : public test::ModelLibrary {
 protected:
  void SetUp() override {
    ModelLibrary::SetUp();
    ModelCacheHooks hooks;
    hooks.getModel = &Source;
    // An instance is a copy with its own numbered name, so changing it leaves the shared source
    // alone. The vector owns the models through pointers, which keeps returned addresses valid as
    // it grows.
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      Model* source = Source(path);
      auto instance = std::make_unique<Model>(source->name() + "|" + std::to_string(++counter));
      instance->CopyFrom(*source);
      instances.push_back(std::move(instance));
      return instances.back().get();
    };
    SetModelCacheHooks(hooks);
  }
  void TearDown() override {
    // The hooks go first, so that nothing can fetch a model while the two containers are emptied.
    SetModelCacheHooks({});
    instances.clear();
    sources.clear();
    ModelLibrary::TearDown();
  }
  static Model* Source(std::string_view path) {
    // Keying by the relative path lets different spellings that reduce to the same path share one
    // model.
    const std::string key = MakeRelativeDataPath(path);
    auto& slot = sources[key];
    if (!slot) {
      slot = std::make_unique<Model>(key);
      slot->Load();
    }
    return slot.get();
  }
  // A quad model lifted to `height` and moved sideways, saved at `path`.
  void SaveQuad(const std::string& path, float height, const std::string& material) {
    Model model(path);
    auto root = Part("", &model);
    root->AddMesh(Quad(NamedMaterial(material), height));
    root->local.TranslateXYZ(30, 0, 0);
    model.SetRootPart(std::move(root));
    ASSERT_TRUE(model.SaveToFile(path, nullptr));
  }

  // These are static because the hooks are called without a fixture object.
  static inline std::map<std::string, std::unique_ptr<Model>> sources;
  static inline std::vector<std::unique_ptr<Model>> instances;
  static inline int counter = 0;
};

TEST_F(CachedModelsTest, ListsAreCentredSortedAndLedByTheDefault) {
  SaveQuad(kDefaultModelPath, 0, "default");
  std::filesystem::create_directories(programNative() / "data" / "accessory" / "caps");
  SaveQuad("data\\accessory\\caps\\Ball.cxm", 5, "ball");
  SaveQuad("data\\accessory\\caps\\acorn.cxm", 2, "acorn");
  ModelListMgr list("data\\accessory\\caps\\");
  // Names are matched without extension or case. Sorting ignores case too: by character code, Ball
  // would come before acorn.
  EXPECT_EQ(list.GetIndexOf("ACORN"), 1);
  EXPECT_EQ(list.GetIndexOf("ball"), 2);
  // An unknown name gives 0, the same index as the default model.
  EXPECT_EQ(list.GetIndexOf("missing"), 0);
  ASSERT_EQ(list.models().size(), 3u);
  EXPECT_EQ(list.choiceText(), GetResString(6678) + ",acorn,Ball");
  // Centred on the origin, standing at height 0.
  const Box3& box = list.models()[2]->GetBounds();
  EXPECT_FLOAT_EQ(box.minY, 0.0f);
  EXPECT_FLOAT_EQ(box.minX + box.maxX, 0.0f);
}

TEST_F(CachedModelsTest, MergedModelsKeepDrawableMeshesAndRecentre) {
  SaveQuad("data\\accessory\\a.cxm", 5, "a");
  SaveQuad("data\\accessory\\b.cxm", 8, "b");
  Model merged("custom");
  merged.Clear();
  Point3 base;
  ASSERT_TRUE(
      BuildMergedModel(merged, {"data\\accessory\\a.cxm", "data\\accessory\\b.cxm"}, base, true));
  // The base is the lowest height of the two quads, 5 rather than 8, and the sideways middle: 30
  // from the shift plus 0.5 for half a quad.
  EXPECT_FLOAT_EQ(base.y, 5.0f);
  EXPECT_FLOAT_EQ(base.x, 30.5f);
  EXPECT_EQ(merged.Root()->CountMeshes(), 2);
  EXPECT_FLOAT_EQ(merged.GetBounds().minY, 0.0f);
  // The providers the shared builders read library models through.
  CachedModelProvider provider;
  const ModelSource* a = provider.GetModel("data\\accessory\\a.cxm");
  ASSERT_NE(a, nullptr);
  std::vector<const Mesh*> meshes;
  a->CollectMeshes(meshes);
  // The library model still has its single mesh, so merging took nothing out of it.
  EXPECT_EQ(meshes.size(), 1u);
  AddPlaceholderTriangle(merged);
  EXPECT_EQ(merged.Root()->CountMeshes(), 3);
}

}  // namespace
}  // namespace caldrix
