/*
 * Saves a design with a terrain and one region, reopens it in a second world and checks that the
 * lot size, the region and its height came back. TerrainWorld wires the parts of a run together,
 * and through TerrainDesignHost a design gets the terrain rebuilt. The world installs its table
 * and scene as globals and clears them when destroyed, so two worlds must not overlap: the test
 * closes the first in its own block before making the second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/settings.h"
#include "scene/designfile.h"
#include "scene/designfixture.h"
#include "scene/scene.h"
#include "terrain/addregiontool.h"
#include "terrain/region.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"

namespace caldrix {
namespace {

// What the application does for the design: rebuild the scene's terrain for the lot.
class TerrainDesignHost : public DesignHost {
 public:
  // With no terrain in the scene the cast gives null and only the grid is built. Both pointers
  // must be set before the first call, as neither is checked.
  void ResizeTerrain(float width, float depth) override {
    if (auto* terrain = dynamic_cast<Terrain*>(scene->TerrainObject())) {
      terrain->Rebuild(width, depth, *settings);
    }
    scene->BuildGrid();
  }
  Scene* scene = nullptr;
  Settings* settings = nullptr;
};

// One run of the program with the terrain library registered.
struct TerrainWorld {
  // The table is installed before the scene takes its handle from it, and the host's pointers are
  // filled in before the design receives the host.
  TerrainWorld() {
    ClearPropTemplates();
    EXPECT_TRUE(RegisterObjectTypes(registry));
    RegisterTerrain(registry);
    SetObjectTable(&table);
    scene = std::make_unique<Scene>(table.AllocHandle(), &host);
    SetSceneServices(scene.get());
    settings = std::make_unique<Settings>();
    designHost.scene = scene.get();
    designHost.settings = settings.get();
    design = std::make_unique<DesignFile>(*scene, *settings, &designHost);
  }
  // Runs the set-up backwards: the design goes before the scene it was given, and each global is
  // cleared before its object dies.
  ~TerrainWorld() {
    design.reset();
    SetSceneServices(nullptr);
    scene.reset();
    SetObjectTable(nullptr);
    ClearPropTemplates();
  }
  Terrain* terrain() const { return dynamic_cast<Terrain*>(scene->TerrainObject()); }
  std::vector<Region*> Regions() const {
    std::vector<Region*> out;
    for (Object* object : scene->Objects().UpdateOrder()) {
      if (auto* region = dynamic_cast<Region*>(object)) out.push_back(region);
    }
    return out;
  }

  CreatorRegistry registry;
  // Built from the registry, so it must stay declared after it.
  ObjectTable table{registry};
  test::RecordingHost host;
  TerrainDesignHost designHost;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<DesignFile> design;
};

using TerrainDesignTest = test::DesignTest;

TEST_F(TerrainDesignTest, SavedDesignReopensWithItsTerrainAndRegions) {
  const std::string file = PathOf("ground.oyp");
  float width = 0;
  float depth = 0;
  {
    TerrainWorld world;
    world.design->NewDocument();
    ASSERT_NE(world.terrain(), nullptr);
    EXPECT_TRUE(world.terrain()->Grid().IsBuilt());
    // A new design's lot is its drawing at the print scale.
    GetDrawingSize(*world.settings, width, depth);
    EXPECT_FLOAT_EQ(world.terrain()->GetBox3().maxX, width);
    EXPECT_FLOAT_EQ(world.terrain()->GetBox3().maxZ, depth);
    auto* region = dynamic_cast<Region*>(world.table.CreateObject(kRegionTypeId));
    ASSERT_NE(region, nullptr);
    std::vector<Prop> values = AddRegionTool::DefaultSettings();
    SetPropValueFloat(values, Region::kTopologyHeightProp, 18);
    region->InitFromOutline({{100, 0, 100}, {500, 0, 100}, {500, 0, 400}, {100, 0, 400}},
                            {0, 0, 0, 0}, values, &world.scene->Objects());
    world.scene->AddObject(region);
    ASSERT_TRUE(world.design->SaveDesign(file, false, false, false, true));
  }
  TerrainWorld world;
  ASSERT_TRUE(world.design->OpenDesign(file, true, true));
  ASSERT_NE(world.terrain(), nullptr);
  // The heights are not saved: the reopened lot is rebuilt, flat until the modifiers apply.
  EXPECT_TRUE(world.terrain()->Grid().IsBuilt());
  EXPECT_FLOAT_EQ(world.terrain()->GetBox3().maxX, width);
  EXPECT_FLOAT_EQ(world.terrain()->GetBox3().maxZ, depth);
  const std::vector<Region*> regions = world.Regions();
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_FLOAT_EQ(regions[0]->topologyHeight, 18.0f);
  // The top byte must be 4, whatever the lower 24 bits hold.
  EXPECT_EQ(regions[0]->updatePriority >> 24, 0x04u);
  Box2 rect;
  // Applies the region to the flat ground; (300, 250) is the middle of its 100..500 by 100..400
  // outline, well clear of the edges.
  world.terrain()->UpdateRegion(world.scene->Objects(), rect);
  EXPECT_NEAR(world.terrain()->Grid().GetHeightAt(300, 250), 18.0f, 0.5f);
}

}  // namespace
}  // namespace caldrix
