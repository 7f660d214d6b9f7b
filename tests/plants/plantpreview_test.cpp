/*
 * Tests which plant items count as procedural, then has a saved plant drawn as a strip of its four
 * seasons. The first fixture only writes two plant tables, so its tests run without a render
 * device. The second builds a whole drawing setup: shader folder, default files, materials, a
 * device, and hooks that hand the model cache its models from two static pools. SavePlant writes
 * the plant to disk and Source loads it from there, so the model also passes through its file
 * format. Because pools, hooks and render inputs are shared by the process, TearDown has to empty
 * or reset them.
 */
#include "plants/plantpreview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "persist/datapaths.h"
#include "plants/plantvariants.h"
#include "render/device/device.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

// A plant folder whose description marks procedural models in its "_DensivoCxm" column.
class PlantPreviewTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    PutInf("data/hdplant/plants.inf",
           "Filename\tCategory\tDisplayName\tBotanical\tZones\tMatureAge\t_DensivoCxm\n"
           "maple.cxm\tStromy\tJavor\tAcer\t5\t40\t1\n"
           "box.cxm\tKere\tZimostraz\tBuxus\t5\t20\t0\n");
    // This table has no "_DensivoCxm" column, so rose.cxm is described but has no value, while
    // box.cxm above has the value 0. Both must count as not procedural.
    PutInf("data/plant/plants.inf",
           "Filename\tCategory\tDisplayName\tBotanical\tZones\tMatureAge\tMatureHeight\n"
           "rose.cxm\tKere\tRuze\tRosa\t5\t20\t30\n");
    Start();
  }
};

// Tree seeds are procedural; models are when their folder's "_DensivoCxm" value is positive.
TEST_F(PlantPreviewTest, ProceduralPlantsAreKnownByKindAndDescription) {
  struct Case {
    const char* item;
    bool procedural;
  };
  // birch.hdt appears in no table: its kind alone decides. unknown.cxm has no row in its folder's
  // table, and bark.jpg is not a plant.
  const std::vector<Case> cases = {
      {"data\\hdplant\\form\\birch.hdt", true}, {"data\\hdplant\\maple.cxm", true},
      {"data\\hdplant\\box.cxm", false},        {"data\\plant\\rose.cxm", false},
      {"data\\plant\\unknown.cxm", false},      {"data\\textures\\bark.jpg", false}};
  for (const Case& c : cases) EXPECT_EQ(IsProceduralPlantModel(c.item), c.procedural) << c.item;
}

// Without a render device nothing can be drawn: no strip.
TEST_F(PlantPreviewTest, NoStripWithoutADevice) {
  // The lack of a device shows as an empty image, so a caller has to test IsEmpty() before using
  // the strip.
  EXPECT_TRUE(RenderPlantSeasonStrip("data\\hdplant\\maple.cxm").IsEmpty());
}

// A plant with a tall spring variant and a short summer one, drawn on the software device.
class PlantStripTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    const std::filesystem::path source = std::filesystem::path(CALDRIX_SOURCE_DIR) / "data";
    std::filesystem::create_directory_symlink(source / "shaders",
                                              programNative() / "data" / "shaders");
    // Without overwrite_existing, copy_file would throw if a file of that name already stood in
    // the folder.
    for (const char* name : {"default.cxm", "brdf.dds", "default_cube.dds", "black_cube.dds"})
      std::filesystem::copy_file(source / "default" / name,
                                 programNative() / "data" / "default" / name,
                                 std::filesystem::copy_options::overwrite_existing);
    Start();
    RegisterMaterials();
    GetRenderInputs() = RenderInputs();
    GetRenderInputs().environmentReady = true;
    device_ = std::make_unique<RenderDevice>();
    // The device has no window and is 64 x 64, smaller than one cell, so the strip's size cannot
    // come from it.
    device_->Create(nullptr, 64, 64);
    device_->noAccumulation = true;
    CreateShaders();
    ModelCacheHooks hooks;
    hooks.getModel = &Source;
    // An instance is a copy of the loaded source under a name of its own. The returned pointer
    // stays good while the vector grows, because the vector holds pointers and the Model itself
    // does not move.
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      Instances().push_back(std::make_unique<Model>(std::string(path) + "|instance"));
      Instances().back()->CopyFrom(*Source(path));
      return Instances().back().get();
    };
    SetModelCacheHooks(hooks);
    SavePlant();
  }
  // The plant cache is cleared while the models behind the hooks still exist, and the hooks go
  // before the pools they fill. Shaders are released before the device is destroyed.
  void TearDown() override {
    GetPlantModelCache().Clear();
    SetModelCacheHooks({});
    Instances().clear();
    Sources().clear();
    ReleaseShaders();
    device_.reset();
    GetRenderInputs() = RenderInputs();
    UnregisterMaterials();
    MaterialLibrary::TearDown();
  }
  // Static, as the hooks are set without a fixture pointer. The pool therefore outlives a test and
  // is emptied by TearDown.
  static std::vector<std::unique_ptr<Model>>& Instances() {
    static std::vector<std::unique_ptr<Model>> instances;
    return instances;
  }
  static std::map<std::string, std::unique_ptr<Model>>& Sources() {
    static std::map<std::string, std::unique_ptr<Model>> sources;
    return sources;
  }
  // Keyed by the relative data path, so two spellings that reduce to the same path share one
  // Model, loaded once.
  static Model* Source(std::string_view path) {
    auto& slot = Sources()[MakeRelativeDataPath(path)];
    if (!slot) {
      slot = std::make_unique<Model>(MakeRelativeDataPath(path));
      slot->Load();
    }
    return slot.get();
  }
  // A part of two leaf squares, at the ground and at `height`.
  static std::unique_ptr<ModelPart> Leaves(const std::string& name, Model* owner, float height) {
    auto material = std::make_shared<Material>();
    material->color = {0.2f, 0.7f, 0.2f, 1.0f};
    // Each square is a single flat face, so it must be visible from both sides.
    material->cull = false;
    auto part = std::make_unique<ModelPart>(name, owner);
    for (float y : {0.0f, height}) {
      const std::vector<MeshVertex> vertices = {{{-10, y, -10}, {0, 1, 0}, 0, 0},
                                                {{10, y, -10}, {0, 1, 0}, 1, 0},
                                                {{10, y, 10}, {0, 1, 0}, 1, 1},
                                                {{-10, y, 10}, {0, 1, 0}, 0, 1}};
      part->AddMesh(Mesh::Create(material, {0, 1, 2, 0, 2, 3}, vertices));
    }
    return part;
  }
  void SavePlant() {
    std::filesystem::create_directories(programNative() / "data" / "plant");
    Model model("data\\plant\\flower.cxm");
    auto root = std::make_unique<ModelPart>("", &model);
    // Both parts are 10 years old and differ only in season and height. Autumn and winter have no
    // part of their own, yet the strip test expects green in all four cells, so those seasons must
    // fall back to one of these two.
    root->AddChild(Leaves("plantstyle10sp", &model, 20));
    root->AddChild(Leaves("plantstyle10su", &model, 10));
    model.SetRootPart(std::move(root));
    ASSERT_TRUE(model.SaveToFile("data\\plant\\flower.cxm", nullptr));
  }

  std::unique_ptr<RenderDevice> device_;
};

// The strip holds four cells of 200 x 200, each filled by the plant in its season.
TEST_F(PlantStripTest, FourSeasonsSideBySide) {
  const ScratchImage strip = RenderPlantSeasonStrip("data\\plant\\flower.cxm");
  ASSERT_EQ(strip.width(), 800u);
  ASSERT_EQ(strip.height(), 200u);
  std::span<const uint8_t> p = strip.Level(0);
  for (size_t cell = 0; cell < 4; ++cell) {
    int leaves = 0;
    for (size_t y = 0; y < 200; ++y) {
      for (size_t x = cell * 200; x < cell * 200 + 200; ++x) {
        const uint8_t* pixel = &p[(y * 800 + x) * 4];
        // The leaf colour is equal in red and blue, so the comparison holds whichever of them byte
        // 0 is. A grey or black background does not count.
        if (pixel[1] > pixel[0] + 40) ++leaves;
      }
    }
    // A fifth of a cell is 8000 of its 40000 pixels.
    EXPECT_GT(leaves, 200 * 200 / 5) << cell;  // the plant's green fills its cell
    // This is the alpha of the pixel at (2, 2) of the cell, near the corner where the plant need
    // not reach. For cell 1 that is column 202 of row 2.
    EXPECT_EQ(p[(2 * 800 + cell * 200 + 2) * 4 + 3], 255) << cell;  // rendered, not left empty
  }
}

}  // namespace
}  // namespace caldrix
