#include "terrain/grassmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "mesh/mesh.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/flattexture.h"
#include "render/lightscene.h"
#include "render/shaders/shadertable.h"
#include "render/testobject.h"
#include "scene/sceneobjectlist.h"
#include "terrain/region.h"
#include "terrain/terrain.h"

namespace caldrix {
namespace {

// A closed square area from (x0, z0) to (x1, z1) with its grass on or off.
std::unique_ptr<Region> GrassSquare(float x0, float z0, float x1, float z1, bool grass,
                                    uint32_t renderPriority = Region::kDefaultRenderPriority) {
  auto area = std::make_unique<Region>(ObjectRef{});
  area->shape.outline.points = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
  area->shape.outline.closed = true;
  area->addGrass = grass;
  area->grassHeight = 4;
  area->renderPriority = renderPriority;
  area->UpdateBounds();
  return area;
}

size_t CountIn(const std::vector<GrassBlade> (&blades)[kGrassLevels], float x0, float z0, float x1,
               float z1) {
  size_t n = 0;
  for (const auto& level : blades)
    for (const GrassBlade& b : level)
      if (b.x >= x0 && b.x <= x1 && b.z >= z0 && b.z <= z1) ++n;
  return n;
}

TEST(GrassMapValues, BudgetsSpacingsAndCodesFollowTheSettings) {
  struct Case {
    int quality;
    int32_t budget;
    float spacing;
  };
  // Qualities outside 0..2 are clamped.
  for (const Case& c : {Case{-3, 200000, 3.0f}, Case{0, 200000, 3.0f}, Case{1, 400000, 1.2f},
                        Case{2, 800000, 0.8f}, Case{9, 800000, 0.8f}}) {
    EXPECT_EQ(GrassMap::BladeBudget(c.quality), c.budget) << c.quality;
    EXPECT_FLOAT_EQ(GrassMap::BladeSpacing(c.quality), c.spacing) << c.quality;
    GrassMap map(c.quality);
    EXPECT_EQ(map.Budget(), c.budget);
  }
  auto area = GrassSquare(0, 0, 10, 10, false);
  EXPECT_EQ(GrassMap::GrassCode(*area), 0);
  area->addGrass = true;
  area->grassHeight = 2;
  area->grassWidth = 1;
  EXPECT_EQ(GrassMap::GrassCode(*area), 2 + 5 * 1 + 1);
  // A damaged file's huge values stay within the page's rows.
  area->grassHeight = 1000;
  area->grassWidth = -5;
  EXPECT_EQ(GrassMap::GrassCode(*area), 4 + 1);
  EXPECT_FLOAT_EQ(GrassMap::BladeHeight(1000), GrassMap::BladeHeight(4));
}

// Blades fill a grass area evenly, nowhere else; an area without grass laid over it takes
// its part away; an area without grass alone, or no area at all, grows nothing.
TEST(GrassMapGrowth, BladesCoverOnlyTheGrassThatShows) {
  const float s = 1.2f;
  std::vector<GrassBlade> blades[kGrassLevels];
  auto lawn = GrassSquare(0, 0, 200, 200, true, 10);
  auto path = GrassSquare(80, -50, 120, 250, false, 20);
  GrassMap::GrowBlades({}, nullptr, {100, 0, 100}, s, 400000, blades);
  EXPECT_TRUE(blades[0].empty() && blades[1].empty());
  GrassMap::GrowBlades({path.get()}, nullptr, {100, 0, 100}, s, 400000, blades);
  EXPECT_TRUE(blades[0].empty() && blades[1].empty());

  GrassMap::GrowBlades({lawn.get()}, nullptr, {100, 0, 100}, s, 400000, blades);
  const double expected = 200.0 * 200.0 / (s * s);
  const size_t all = blades[0].size() + blades[1].size();
  EXPECT_NEAR(static_cast<double>(all), expected, expected * 0.03);
  EXPECT_EQ(CountIn(blades, -s, -s, 200 + s, 200 + s), all);
  // Evenly: each quarter holds a quarter.
  EXPECT_NEAR(static_cast<double>(CountIn(blades, 0, 0, 100, 100)), expected / 4, expected * 0.02);
  for (const auto& level : blades)
    for (const GrassBlade& b : level) {
      EXPECT_FLOAT_EQ(b.y, 0.0f);
      EXPECT_GE(b.height, GrassMap::BladeHeight(4) * 0.7f);
      EXPECT_LE(b.height, GrassMap::BladeHeight(4) * 1.3f);
    }

  // The path is drawn over the lawn: no blades on it.
  GrassMap::GrowBlades({lawn.get(), path.get()}, nullptr, {100, 0, 100}, s, 400000, blades);
  EXPECT_EQ(CountIn(blades, 81, 0, 119, 200), 0u);
  EXPECT_GT(CountIn(blades, 20, 20, 60, 60), 0u);
  // Drawn under the lawn it is hidden, and the lawn grows over it.
  GrassMap::GrowBlades({path.get(), lawn.get()}, nullptr, {100, 0, 100}, s, 400000, blades);
  EXPECT_GT(CountIn(blades, 81, 0, 119, 200), 0u);
}

// Objects standing on the lawn keep the grass off their footprint; raised ones, hidden ones and
// ones set not to block do not.
TEST(GrassMapGrowth, ObjectsOnTheGroundBlockGrass) {
  struct Case {
    Box3 box;
    uint32_t flags;
    uint32_t advFlags;
    bool blocks;
  };
  const uint32_t can = Object::kDefaultFlags | Object::kCapBlockGrass;
  const Box3 standing{40, 0, 40, 80, 30, 80};
  const Case cases[] = {
      {standing, can, Object::kDefaultAdvFlags, true},
      {{40, 20, 40, 80, 30, 80}, can, Object::kDefaultAdvFlags, false},  // a foot and more up
      {standing, can | Object::kHidden, Object::kDefaultAdvFlags, false},
      {standing, can, Object::kDefaultAdvFlags & ~Object::kAdvBlockGrass, false},
      {standing, Object::kDefaultFlags, Object::kDefaultAdvFlags, false},
  };
  auto lawn = GrassSquare(0, 0, 200, 200, true);
  for (const Case& c : cases) {
    test::RenderTestObject object(c.box);
    object.flags = c.flags;
    object.advFlags = c.advFlags;
    const Box2 footprint = GrassMap::BlockerFootprint(object, nullptr);
    EXPECT_EQ(!footprint.IsEmpty(), c.blocks) << c.box.minY << " " << c.flags << " " << c.advFlags;
    std::vector<GrassBlade> blades[kGrassLevels];
    std::vector<Box2> blockers;
    if (!footprint.IsEmpty()) blockers.push_back(footprint);
    GrassMap::GrowBlades({lawn.get()}, nullptr, {100, 0, 100}, 1.2f, 400000, blades, blockers);
    EXPECT_EQ(CountIn(blades, 42, 42, 78, 78) == 0, c.blocks);
    EXPECT_GT(CountIn(blades, 100, 100, 150, 150), 0u);
  }
}

// The area's border band is painted over its grass: none grows on it while the border is on.
TEST(GrassMapGrowth, NoGrassOnTheBorderBand) {
  auto lawn = GrassSquare(0, 0, 200, 200, true);
  auto corner = [](float x, float z) { return MeshVertex{{x, 0, z}, {0, 1, 0}, 0, 0}; };
  lawn->borderPieces.resize(1);
  lawn->borderPieces[0].meshes.push_back(Mesh::Create(
      nullptr, {0, 1, 2, 0, 2, 3}, {corner(0, 0), corner(0, 200), corner(20, 200), corner(20, 0)}));
  for (const bool border : {true, false}) {
    lawn->addBorder = border;
    std::vector<GrassBlade> blades[kGrassLevels];
    GrassMap::GrowBlades({lawn.get()}, nullptr, {100, 0, 100}, 1.2f, 400000, blades);
    EXPECT_EQ(CountIn(blades, 1, 1, 19, 199) == 0, border);
    EXPECT_GT(CountIn(blades, 30, 30, 60, 60), 0u);
  }
}

// A small budget keeps the blades nearest the centre; the near level holds the inner third;
// a spot grows the same blade whatever the centre.
TEST(GrassMapGrowth, BudgetKeepsTheNearestAndSpotsAreStable) {
  auto lawn = GrassSquare(-2000, -2000, 2000, 2000, true);
  std::vector<GrassBlade> blades[kGrassLevels];
  GrassMap::GrowBlades({lawn.get()}, nullptr, {0, 0, 0}, 3.0f, 5000, blades);
  ASSERT_LE(blades[0].size() + blades[1].size(), 5000u);
  EXPECT_GT(blades[0].size() + blades[1].size(), 4500u);
  const float radius = 3.0f * std::sqrt(5000.0f / 3.14159265f);
  float nearMax = 0.0f;
  float farMin = 1e9f;
  for (const GrassBlade& b : blades[0]) nearMax = std::max(nearMax, std::hypot(b.x, b.z));
  for (const GrassBlade& b : blades[1]) farMin = std::min(farMin, std::hypot(b.x, b.z));
  EXPECT_LE(nearMax, radius / 3.0f + 0.01f);
  EXPECT_GE(farMin, radius / 3.0f - 0.01f);
  // Jitter moves a blade at most half a spacing each way.
  for (const GrassBlade& b : blades[1]) EXPECT_LE(std::hypot(b.x, b.z), radius + 3.0f);

  std::vector<GrassBlade> moved[kGrassLevels];
  GrassMap::GrowBlades({lawn.get()}, nullptr, {30, 0, 0}, 3.0f, 5000, moved);
  const GrassBlade& probe = blades[0].front();
  bool found = false;
  for (const auto& level : moved)
    for (const GrassBlade& b : level)
      found = found || (b.x == probe.x && b.z == probe.z && b.heading == probe.heading);
  EXPECT_TRUE(found);
}

// Blades are regrown when the camera moves more than 120 from the centre, after Invalidate
// and when an area's grass changes (also by undo), not otherwise.
TEST(GrassMapUpdate, RegrowsOnMovesEditsAndInvalidation) {
  GrassMap map(0);
  auto lawn = GrassSquare(-500, -500, 500, 500, true);
  SceneObjectList objects;
  objects.Insert(lawn.get(), false);
  map.SetObjects(&objects);
  EXPECT_TRUE(map.Update({0, 60, 0}));
  EXPECT_FALSE(map.Blades(0).empty());
  EXPECT_FALSE(map.Update({100, 60, 0}));
  EXPECT_TRUE(map.Update({121, 60, 0}));
  EXPECT_FLOAT_EQ(map.Centre().x, 121.25f - 1.25f);
  EXPECT_FALSE(map.Update({121, 60, 0}));
  map.Invalidate();
  EXPECT_TRUE(map.Update({121, 60, 0}));
  lawn->addGrass = false;
  EXPECT_TRUE(map.Update({121, 60, 0}));
  EXPECT_TRUE(map.Blades(0).empty() && map.Blades(1).empty());
  lawn->addGrass = true;
  lawn->shape.outline.points[2].x = 600;
  EXPECT_TRUE(map.Update({121, 60, 0}));
  // A bench set on the lawn.
  test::RenderTestObject bench(Box3{0, 0, 0, 60, 20, 20});
  bench.flags |= Object::kCapBlockGrass;
  objects.Insert(&bench, false);
  EXPECT_TRUE(map.Update({121, 60, 0}));
  EXPECT_FALSE(map.Update({121, 60, 0}));
  objects.Remove(&bench);
  lawn->flags |= Object::kHidden;
  EXPECT_TRUE(map.Update({121, 60, 0}));
  EXPECT_TRUE(map.Blades(0).empty());
  objects.Remove(lawn.get());
}

// On the renderer (the software device taken for a full one): blades stand over the grass
// area and nowhere else; a 3D pass with grass switched off draws none.
class GrassDrawTest : public test::LightSceneTest {
 protected:
  static void SetUpTestSuite() { SetUpFullDeviceSuite(); }
  static void TearDownTestSuite() {
    ReleaseGrassMap();
    TearDownFullDeviceSuite();
  }
  void SetUp() override {
    LightSceneTest::SetUp();
    settings_.TerrainResIndex = 3;
    settings_.DrawingSize = {1200, 1200};
    terrain_ = std::make_unique<Terrain>(ObjectRef{});
    ASSERT_TRUE(terrain_->Rebuild(1200, 1200, settings_));
    Box2 rect;
    terrain_->UpdateRegion(std::vector<Object*>{terrain_.get()}, rect);
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    if (GrassMap* map = GetGrassMap()) map->SetObjects(nullptr);
    terrain_.reset();
    LightSceneTest::TearDown();
  }
  // Paints the area a flat red, so that blades (green) show against it.
  static void PaintRed(Region& area, const Terrain& terrain) {
    area.areaMaterial.perspective.colorTex.Set(test::FlatColourTexture(230, 0, 0));
    ASSERT_TRUE(area.areaMaterial.perspective.colorTex);
    area.BuildPlanFill();
    area.BuildTileMasks(terrain);
  }
  bool Greenish(const std::array<int, 4>& rgba) const { return rgba[1] > rgba[0]; }

  Settings settings_;
  std::unique_ptr<Terrain> terrain_;
};

TEST_F(GrassDrawTest, BladesStandOnTheGrassAreaOnly) {
  ASSERT_NE(GetGrassInstShader(), nullptr);
  auto lawn = GrassSquare(300, 300, 600, 700, true, 10);
  auto bare = GrassSquare(600, 300, 900, 700, false, 20);
  PaintRed(*lawn, *terrain_);
  PaintRed(*bare, *terrain_);
  SceneObjectList objects;
  objects.Insert(lawn.get(), false);
  objects.Insert(bare.get(), false);
  GrassMap* map = CreateGrassMap(1);
  map->SetObjects(&objects);
  SetFrameQueue([&] {
    terrain_->Draw();
    lawn->Draw();
    bare->Draw();
  });
  SetCamera({600, 60, 180}, {600, 0, 500}, test::SunOptions(12.0f));
  RenderFrame();
  GrassInstShader* grass = GetGrassInstShader();
  EXPECT_GT(grass->bladesDrawn[0] + grass->bladesDrawn[1], 10000u);
  if (const char* dump = std::getenv("GRASS_DUMP")) {
    const std::vector<uint8_t> png = Picture().Encode("png");
    FILE* f = std::fopen(dump, "wb");
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
  int lawnGreen = 0;
  int bareGreen = 0;
  int samples = 0;
  // In view: x within 600 +- 150 at these depths.
  for (float z = 440; z <= 600; z += 40) {
    for (float dx = 30; dx <= 150; dx += 40) {
      const auto a = Project({600 - dx, 0, z});
      const auto b = Project({600 + dx, 0, z});
      lawnGreen += Greenish(Pixel(a[0], a[1])) ? 1 : 0;
      bareGreen += Greenish(Pixel(b[0], b[1])) ? 1 : 0;
      ++samples;
    }
  }
  EXPECT_GT(lawnGreen, samples * 2 / 3) << lawnGreen << " of " << samples;
  EXPECT_EQ(bareGreen, 0);

  // Grass switched off for the pass: the lawn shows its red ground.
  RenderPassOptions off = test::SunOptions(12.0f);
  off.passSwitches &= ~kEffectGrass;
  SetCamera({600, 60, 180}, {600, 0, 500}, off);
  RenderFrame();
  EXPECT_EQ(grass->bladesDrawn[0] + grass->bladesDrawn[1], 0u);
  const auto a = Project({480, 0, 500});
  EXPECT_FALSE(Greenish(Pixel(a[0], a[1])));
  objects.Remove(lawn.get());
  objects.Remove(bare.get());
}

// Blades lie in the sun's shadow as the ground does: under a slab high over the lawn (which
// only casts, it is not drawn) they are darker than in the open sun.
TEST_F(GrassDrawTest, BladesTakeTheSunShadow) {
  auto lawn = GrassSquare(300, 300, 600, 700, true, 10);
  PaintRed(*lawn, *terrain_);
  SceneObjectList objects;
  objects.Insert(lawn.get(), false);
  GrassMap* map = CreateGrassMap(1);
  map->SetObjects(&objects);
  SetFrameQueue([&] {
    terrain_->Draw();
    lawn->Draw();
  });
  SetCamera({450, 60, 180}, {450, 0, 500}, test::SunOptions(12.0f));
  const Point3 shaded{450, 0, 540};
  const Point3 sun = TowardsSun();
  ASSERT_GT(sun.y, 0.2f);
  const float reach = 300.0f / sun.y;
  const Point3 over{shaded.x + sun.x * reach, 300, shaded.z + sun.z * reach};
  const auto slab = test::MakeBox({over.x - 70, 300, over.z - 70}, {over.x + 70, 310, over.z + 70});
  casters_.Add(*slab);
  RenderFrame();
  ASSERT_GT(GetGrassInstShader()->bladesDrawn[0] + GetGrassInstShader()->bladesDrawn[1], 10000u);
  const auto greenAround = [this](Point3 centre) {
    int green = 0;
    for (float dz = -30; dz <= 30; dz += 15) {
      for (float dx = -30; dx <= 30; dx += 15) {
        const auto p = Project({centre.x + dx, 0, centre.z + dz});
        green += Pixel(p[0], p[1])[1];
      }
    }
    return green;
  };
  const int inShade = greenAround(shaded);
  const int inSun = greenAround({450, 0, 420});
  EXPECT_LT(inShade * 4, inSun * 3) << inShade << " in the shade, " << inSun << " in the sun";
  objects.Remove(lawn.get());
}

}  // namespace
}  // namespace caldrix
