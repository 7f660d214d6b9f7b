// The plan picture of an accent laid on a host whose own plan look is customised (llvmpipe).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "decks/registertypes.h"
#include "hardscape/patio.h"
#include "hardscape/registertypes.h"
#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/resourceregistries.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "render/viewtest.h"
#include "scene/scene.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"
#include "walls/accentshape.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

void RegisterPlanAccentHosts(CreatorRegistry& registry) {
  RegisterTerrain(registry);
  RegisterDecks(registry);
  RegisterHardscape(registry);
  RegisterWalls(registry);
}

std::vector<Point3> PlanSquare(float x, float z, float size) {
  return {{x, 0, z}, {x + size, 0, z}, {x + size, 0, z + size}, {x, 0, z + size}};
}

class AccentPlanTest : public FamilyTest<RegisterPlanAccentHosts, ShaderViewTest> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    // The looks' textures are read from the source tree's data library.
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    SetResourceRegistries(&registries);
    settings.LoadProgramSettings();
    scene = std::make_unique<Scene>(table.AllocHandle(), nullptr);
    SetSceneServices(scene.get());
    auto* terrain = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
    ASSERT_NE(terrain, nullptr);
    settings.DrawingSize = {400, 400};
    settings.TerrainResIndex = 1;
    ASSERT_TRUE(terrain->Rebuild(400, 400, settings));
    scene->AddObject(terrain);
    scene->BuildGrid();
  }
  void TearDown() override {
    SetSceneServices(&services);
    scene.reset();
    ReleaseDefaultTextures();
    SetResourceRegistries(nullptr);
    SetSuperFileMgr(nullptr);
    platform::SetProgramFolder({});
    FamilyTest::TearDown();
  }
  // The middle pixel of the plan picture of `patio`, as the scene draws it.
  platform::Color PlanMiddle(Patio& patio) {
    scene->Tick();
    TopDown(kPassPlan, 100.0f);
    const float ground[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Render([&] { patio.Draw(); }, ground);
    return ReadColour().Pixel(kSize / 2, kSize / 2);
  }

  SuperFileMgr files;
  ResourceRegistries registries;
  std::unique_ptr<Scene> scene;
  Settings settings;
};

// The pieces an accent hands its host lie on the host's top: with the host's plan look
// customised (a flat fill of its own), the accent must still cover that fill in the plan.
TEST_F(AccentPlanTest, PiecesCoverTheFillOfAHostWithACustomPlanLook) {
  auto* patio = dynamic_cast<Patio*>(table.CreateObject(Patio::TypeId));
  ASSERT_NE(patio, nullptr);
  Patio::BuildPropTemplate();
  patio->InitFromOutline(PlanSquare(-150, -150, 300), std::vector<int32_t>(4, 0),
                         GetPropTemplate(Patio::TypeId));
  patio->surfaceMaterial.customView = true;
  patio->borderMaterial.customView = true;
  scene->AddObject(patio);
  const platform::Color bare = PlanMiddle(*patio);

  auto* accent = dynamic_cast<AccentShape*>(table.CreateObject(AccentShape::TypeId));
  ASSERT_NE(accent, nullptr);
  accent->InitFromPoints(PlanSquare(-60, -60, 120), std::vector<int32_t>(4, 0),
                         GetPropTemplate(AccentShape::TypeId));
  accent->SetProp(Accent::kMaterialRow + 2, "data\\washes\\solid41.jpg", nullptr);  // black
  scene->AddObject(accent);
  const platform::Color covered = PlanMiddle(*patio);
  ASSERT_EQ(accent->hosts.size(), 1u);
  EXPECT_EQ(table.ResolveObject(accent->hosts[0]), patio);
  EXPECT_GT(bare.r, 60) << "the patio's own plan fill";
  EXPECT_LT(covered.r, 40) << "the black accent stays hidden under the patio's plan fill";
}

}  // namespace
}  // namespace caldrix::test
